// The event log: a line the log writes for any text, of every kind of event, reads back as
// exactly one event, and the summary of any bytes counts without crashing and prints nothing
// that steers a terminal.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

#include "services/analytics/event_line.hpp"
#include "services/analytics/event_summary.hpp"

namespace {

void CheckPrintable(const std::string& report) {
  for (std::size_t i = 0; i < report.size(); ++i) {
    const auto c = static_cast<unsigned char>(report[i]);
    if ((c < 0x20 && c != '\n') || c == 0x7f)
      std::abort(); // a control character reached the report
    if (c == 0xc2 && i + 1 < report.size() &&
        (static_cast<unsigned char>(report[i + 1]) & 0xe0) == 0x80)
      std::abort(); // a C1 control (U+0080..U+009F)
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  services::EventSummary summary;
  std::istringstream lines{std::string(bytes)};
  services::CountLogLines("fuzz.jsonl", lines, summary);
  std::ostringstream report;
  services::Print(summary, report);
  CheckPrintable(report.str());

  // Every kind of line the log writes, from any text, reads back as exactly one event of its
  // kind.
  const std::string text(bytes.substr(0, 300));
  const auto pick = [&](std::size_t at, std::size_t count) {
    return size > at ? static_cast<std::size_t>(data[at]) % count : 0;
  };
  const services::EventRecord records[] = {
      services::DesignEvent{text, static_cast<float>(size)},
      services::DesignEvent{text, std::nullopt},
      services::ProgressionEvent{static_cast<services::ProgressionStatus>(1 + pick(0, 3)), text,
                                 "Episode1", text, static_cast<int>(size)},
      services::AdEvent{static_cast<services::AdAction>(1 + pick(1, 6)),
                        static_cast<services::AdType>(1 + pick(2, 6)), text, text},
      services::MeasurementEvent{text, {{text, text}, {"value", static_cast<double>(size) / 3.0}}},
  };
  for (const services::EventRecord& record : records) {
    const std::string line = services::FormatEventLine(record, 1766451234.5, "0123456789abcdef", 1);
    services::EventSummary one;
    std::istringstream written{line};
    services::CountLogLines("written.jsonl", written, one);
    const std::size_t kinds = one.designEvents.size() + one.progressionEvents.size() +
                              one.adEvents.size() + one.measurementEvents.size();
    if (one.events != 1 || one.badLines != 0 || kinds != 1)
      std::abort(); // the log wrote a line it cannot read back
    std::ostringstream printed;
    services::Print(one, printed);
    CheckPrintable(printed.str());
  }
  return 0;
}

// The event log: a line the log writes for any text reads back as exactly one event, and the
// summary of any bytes counts without crashing and prints nothing that steers a terminal.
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

  const std::string text(bytes.substr(0, 300));
  services::DesignEvent design;
  design.id = text;
  design.value = static_cast<float>(size);
  const std::string line = services::FormatEventLine(design, 1766451234.5, "0123456789abcdef", 1);
  services::EventSummary one;
  std::istringstream written{line};
  services::CountLogLines("written.jsonl", written, one);
  if (one.events != 1 || one.badLines != 0 || one.designEvents.size() != 1)
    std::abort(); // the log wrote a line it cannot read back
  return 0;
}

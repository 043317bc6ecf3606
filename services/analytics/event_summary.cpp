/*
 * Reads the event log back and adds it up into a report. Summarize opens the rotated file and then
 * the current one, CountLogLines splits each into lines, and CountLine checks a line and hands it
 * to the Count* function for its kind; they all add to one EventSummary passed along by reference.
 * A bad line is counted and skipped, while a file that cannot be opened or read to its end sets
 * summary.error and stops the run. PrintEventSummary writes either that error or the report.
 */
#include "services/analytics/event_summary.hpp"

#include "engine/data/bounded_json.hpp"
#include "engine/data/regular_file.hpp"
#include "services/analytics/event_log.hpp"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <iomanip>
#include <istream>
#include <limits>
#include <ostream>
#include <streambuf>
#include <string_view>

#include <unistd.h>

namespace services {

namespace {

using nlohmann::json;

// The log writes lines of a few hundred bytes, three levels deep (the measurement parameters).
constexpr std::size_t kMaxEventLineBytes = 1u << 20;
constexpr engine::JsonLimits kEventLineLimits{kMaxEventLineBytes, 8};

// A path or a name from the log, fit for the terminal.
std::string Printable(const std::filesystem::path& file) {
  return engine::PrintableText(file.string());
}

// Why a line is not an event, or empty when it is one. Every Count* function checks the whole
// line before it counts anything, so a bad line leaves no trace in the summary.
using Problem = std::string;

// Looks the key up with find because operator[] on a const object must not be given a missing key.
// The Count* functions use event["..."] only for keys that have passed this check.
bool HasString(const json& event, const char* key) {
  const auto it = event.find(key);
  return it != event.end() && it->is_string();
}

// Names the first missing key in the order given. An empty string in the log still counts as
// present.
Problem MissingStrings(const json& event, std::initializer_list<const char*> keys) {
  for (const char* key : keys) {
    if (!HasString(event, key)) {
      return std::string("no text field \"") + key + "\"";
    }
  }
  return {};
}

// Reads the number from a phase name: "Level12" gives 12 and "Level007" gives 7, while "Level",
// "Level3b", "Level-1" and a number too large for int give nullopt.
std::optional<int> LevelNumber(std::string_view phase) {
  constexpr std::string_view kPrefix = "Level";
  if (!phase.starts_with(kPrefix) || phase.size() == kPrefix.size()) {
    return std::nullopt;
  }
  const std::string_view digits = phase.substr(kPrefix.size());
  int number = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  // from_chars stops at the first character that is not a digit without calling it an error, so
  // the end must be compared too, or "Level3b" would count as level 3.
  if (error != std::errc() || end != digits.data() + digits.size() || number < 0) {
    return std::nullopt;
  }
  return number;
}

Problem CountProgression(const json& event, EventSummary& summary) {
  if (Problem problem = MissingStrings(event, {"status", "p1", "p2", "p3"}); !problem.empty()) {
    return problem;
  }
  const auto score = event.find("score");
  // The score is checked but not added up; 3.0 fails here because it is not written as an integer.
  if (score == event.end() || !score->is_number_integer()) {
    return "no integer field \"score\"";
  }
  const auto& status = event["status"].get_ref<const std::string&>();
  const auto& phase = event["p3"].get_ref<const std::string&>();
  // Points at the LevelCounts member to raise. It stays null for "Undefined", which is a valid
  // status but belongs to none of the three counters.
  std::uint64_t LevelCounts::*counter = nullptr;
  if (status == "Start") {
    counter = &LevelCounts::started;
  } else if (status == "Complete") {
    counter = &LevelCounts::completed;
  } else if (status == "Fail") {
    counter = &LevelCounts::failed;
  } else if (status != "Undefined") {
    return "unknown progression status \"" + status + "\"";
  }
  // "Complete" with "Level3" raises both "Complete:Level3" and levels[3].completed. A phase that
  // is no level, or an undefined status, raises only the first, and no empty level entry is
  // created for it.
  ++summary.progressionEvents[status + ":" + phase];
  if (const auto level = LevelNumber(phase); level && counter) {
    ++(summary.levels[*level].*counter);
  }
  return {};
}

Problem CountDesign(const json& event, EventSummary& summary) {
  if (Problem problem = MissingStrings(event, {"id"}); !problem.empty()) {
    return problem;
  }
  const auto value = event.find("value");
  // A missing value is fine, as the log leaves it out when the event has none, and null is how the
  // log writes NaN or infinity.
  if (value != event.end() && !value->is_number() && !value->is_null()) {
    return "field \"value\" is not a number";
  }
  ++summary.designEvents[event["id"].get<std::string>()];
  return {};
}

Problem CountAd(const json& event, EventSummary& summary) {
  if (Problem problem = MissingStrings(event, {"action", "type", "network", "placement"});
      !problem.empty()) {
    return problem;
  }
  // Every ad event counts under its placement, whatever its action; requests are counted a second
  // time on their own.
  ++summary.adEvents[event["placement"].get<std::string>()];
  if (event["action"] == "Request") {
    ++summary.adRequests;
  }
  return {};
}

Problem CountMeasurement(const json& event, EventSummary& summary) {
  if (Problem problem = MissingStrings(event, {"name"}); !problem.empty()) {
    return problem;
  }
  const auto params = event.find("params");
  if (params == event.end() || !params->is_array()) {
    return "no array field \"params\"";
  }
  // Points into the parsed event, which stays unchanged while this function runs.
  const json* revenue = nullptr;
  for (const json& param : *params) {
    // The size is tested before param[0] and param[1] are touched, since indexing a const array
    // past its end is undefined.
    if (!param.is_array() || param.size() != 2 || !param[0].is_string() ||
        !(param[1].is_string() || param[1].is_number() || param[1].is_null())) {
      return "a parameter is not a [name, text or number] pair";
    }
    // The first "value" wins: with ["value",0.25] and then ["value",9], the revenue is 0.25. The
    // loop still goes on, so that the remaining pairs are checked before anything is counted.
    if (param[0] == "value" && revenue == nullptr) {
      revenue = &param[1];
    }
  }
  const auto& name = event["name"].get_ref<const std::string&>();
  ++summary.measurementEvents[name];
  if (name == "ad_impression") {
    ++summary.impressions;
    // Text or null under "value" still makes an impression, but one that adds nothing to the
    // revenue.
    if (revenue != nullptr && revenue->is_number()) {
      summary.revenue += revenue->get<double>();
    } else {
      ++summary.impressionsWithoutValue;
    }
  }
  return {};
}

Problem CountLine(const std::string& line, EventSummary& summary) {
  json event;
  // A true result means that parsing failed, so event is used only after this test.
  if (engine::ParseBoundedJson(line, kEventLineLimits, event)) {
    return "not JSON";
  }
  if (!event.is_object()) {
    return "not a JSON object";
  }
  const auto t = event.find("t");
  const auto seq = event.find("seq");
  // Only the types of these fields matter: the values of t, seq and session are not used, so
  // events of all sessions go into the same totals. A negative or fractional seq is refused.
  if (t == event.end() || !t->is_number() || seq == event.end() || !seq->is_number_unsigned() ||
      !HasString(event, "session") || !HasString(event, "kind")) {
    return "missing t, session, seq or kind";
  }
  const auto& kind = event["kind"].get_ref<const std::string&>();
  if (kind == "progression") {
    return CountProgression(event, summary);
  }
  if (kind == "design") {
    return CountDesign(event, summary);
  }
  if (kind == "ad") {
    return CountAd(event, summary);
  }
  if (kind == "measurement") {
    return CountMeasurement(event, summary);
  }
  return "unknown kind \"" + kind + "\"";
}

// The next line of `in` without its line end; a line longer than kMaxEventLineBytes is cut
// there and the rest of it skipped, so a file that is no log costs no more than its size.
bool ReadBoundedLine(std::istream& in, std::string& line, bool& tooLong) {
  line.clear();
  tooLong = false;
  std::istream::int_type c;
  while ((c = in.get()) != std::istream::traits_type::eof()) {
    // A blank line is returned as a line too. It then fails to parse and counts as bad, which
    // keeps the line numbers in step with the file.
    if (c == '\n')
      return true;
    // The limit itself still fits: a line of 1048576 bytes is returned whole, and one byte more
    // marks it as too long.
    if (line.size() < kMaxEventLineBytes) {
      line.push_back(static_cast<char>(c));
    } else {
      tooLong = true;
      // Skips past the line end as well, so the next call starts on the following line.
      in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
      return true;
    }
  }
  // Text after the last line end is still a line; nothing there means the file is done.
  return !line.empty();
}

} // namespace

void CountLogLines(const std::filesystem::path& path, std::istream& in, EventSummary& summary) {
  summary.files.push_back(path);
  std::string line;
  bool tooLong = false;
  for (std::uint64_t number = 1; ReadBoundedLine(in, line, tooLong); ++number) {
    // A line that was cut is never parsed. Numbers start at 1 in each file and include bad lines.
    Problem problem = tooLong ? "longer than " + std::to_string(kMaxEventLineBytes) + " bytes"
                              : CountLine(line, summary);
    if (!problem.empty()) {
      ++summary.badLines;
      // Kept across calls with the same summary, so it is the first bad line of the first file
      // that has one.
      if (!summary.firstBadLine) {
        summary.firstBadLine = BadLine{path, number, std::move(problem)};
      }
      continue;
    }
    ++summary.events;
  }
}

namespace {

// An open file read through std::istream, a buffer at a time.
class FileReadBuffer final : public std::streambuf {
public:
  // Keeps a reference, so the descriptor must stay open for as long as the buffer is read.
  explicit FileReadBuffer(const engine::FileDescriptor& file) : file_(file) {}
  // The system's reason when a read failed before the end, else 0.
  int error() const { return error_; }

protected:
  // Refills the buffer once its bytes are used up and returns the first new byte without consuming
  // it. to_int_type keeps a 0xFF byte from looking like the end of the file.
  int_type underflow() override {
    if (gptr() < egptr()) {
      return traits_type::to_int_type(*gptr());
    }
    ssize_t got = 0;
    // A signal can interrupt read before any data arrives; that is no failure, so it is tried
    // again.
    do {
      got = ::read(file_.get(), buffer_, sizeof buffer_);
    } while (got < 0 && errno == EINTR);
    if (got <= 0) {
      // The stream sees a failed read and a real end alike, as eof. This field is what tells them
      // apart.
      error_ = got < 0 ? errno : 0;
      return traits_type::eof();
    }
    setg(buffer_, buffer_, buffer_ + got);
    return traits_type::to_int_type(*gptr());
  }

private:
  const engine::FileDescriptor& file_;
  char buffer_[16384];
  int error_ = 0;
};

// A part of the log's that is not a regular file is named as what it is.
std::string NotAnEventLog(const std::filesystem::path& file, const engine::FileProblem& problem) {
  if (problem.kind == engine::FileProblem::Kind::NotRegular) {
    // When this gives no text, the general wording below is used instead.
    const std::string kind = engine::NotARegularFile(file);
    return Printable(file) + " is " + (kind.empty() ? "not a regular file" : kind) +
           ", not an event log";
  }
  return Printable(file) + " " + problem.message;
}

template <typename Map> void PrintCounts(std::ostream& out, const char* title, const Map& counts) {
  out << title << ":";
  if (counts.empty()) {
    out << " none\n";
    return;
  }
  out << '\n';
  for (const auto& [name, count] : counts) {
    // Names are counted as they stand in the log and made printable only here.
    out << "  " << engine::PrintableText(name) << ": " << count << '\n';
  }
}

} // namespace

EventSummary Summarize(const std::filesystem::path& path) {
  EventSummary summary;
  bool found = false;
  // The rotated file holds the older events, so reading it first goes through the log in the order
  // it was written.
  for (const std::filesystem::path& file : {RotatedEventLogPath(path), path}) {
    engine::FileProblem problem;
    const std::optional<engine::FileDescriptor> opened =
        engine::OpenRegularFile(file, engine::FileAccess::Read, problem);
    if (!opened) {
      // Either file may be absent: there is no rotated one until the log has first filled up. Any
      // other problem ends the run, even if the other file could be read.
      if (problem.kind == engine::FileProblem::Kind::Missing) {
        continue;
      }
      summary.error = NotAnEventLog(file, problem);
      return summary;
    }
    // Set for an empty file as well, which gives a summary of zeros rather than an error.
    found = true;
    FileReadBuffer buffer(*opened);
    std::istream in(&buffer);
    CountLogLines(file, in, summary);
    // Must come after the lines are counted, as only then has the buffer met the end or the
    // failure.
    if (buffer.error() != 0) {
      summary.error =
          Printable(file) + " cannot be read to its end: " + std::strerror(buffer.error());
      return summary;
    }
  }
  if (!found) {
    summary.error = "no event log at " + Printable(path) + " (nor " +
                    Printable(RotatedEventLogPath(path)) + ")";
  } else if (summary.events == 0 && summary.badLines > 0) {
    // Set whenever badLines is above zero, so it can be read here. A single good event in either
    // file is enough to avoid this error.
    const BadLine& bad = *summary.firstBadLine;
    summary.error = Printable(path) + " is not an event log: none of its " +
                    std::to_string(summary.badLines) + " line(s) is an event (line " +
                    std::to_string(bad.line) + " of " + Printable(bad.file) + ": " +
                    engine::PrintableText(bad.reason) + ")";
  }
  return summary;
}

void Print(const EventSummary& summary, std::ostream& out) {
  out << "Event log:";
  for (const auto& file : summary.files) {
    out << ' ' << Printable(file);
  }
  out << "\nEvents: " << summary.events << '\n';
  if (summary.firstBadLine) {
    const BadLine& bad = *summary.firstBadLine;
    out << "Bad lines skipped: " << summary.badLines << " (first: " << Printable(bad.file)
        << " line " << bad.line << ", " << engine::PrintableText(bad.reason) << ")\n";
  }
  out << "Levels:";
  out << (summary.levels.empty() ? " none\n" : "\n");
  for (const auto& [level, counts] : summary.levels) {
    out << "  Level" << level << ": started " << counts.started << ", completed "
        << counts.completed << ", failed " << counts.failed << '\n';
  }
  // Fixed notation shows a revenue of 0.0123 as 0.012300; defaultfloat then gives the caller's
  // stream its usual notation back.
  out << "Advertisements: requests " << summary.adRequests << ", impressions "
      << summary.impressions << ", revenue " << std::fixed << std::setprecision(6)
      << summary.revenue << std::defaultfloat << '\n';
  if (summary.impressionsWithoutValue > 0) {
    out << "  impressions without a numeric value: " << summary.impressionsWithoutValue << '\n';
  }
  PrintCounts(out, "Progression events", summary.progressionEvents);
  PrintCounts(out, "Design events", summary.designEvents);
  PrintCounts(out, "Ad events", summary.adEvents);
  PrintCounts(out, "Measurement events", summary.measurementEvents);
}

int PrintEventSummary(const std::filesystem::path& path, std::ostream& out, std::ostream& err) {
  const EventSummary summary = Summarize(path);
  // An error may come after some lines were counted; those partial totals are not printed.
  if (summary.error) {
    err << "tavlon events: " << *summary.error << '\n';
    return 1;
  }
  Print(summary, out);
  return 0;
}

} // namespace services

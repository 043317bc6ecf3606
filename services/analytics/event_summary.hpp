#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace services {

struct LevelCounts {
  std::uint64_t started = 0;
  std::uint64_t completed = 0;
  std::uint64_t failed = 0;

  bool operator==(const LevelCounts&) const = default;
};

struct BadLine {
  std::filesystem::path file;
  std::uint64_t line = 0; // from 1
  std::string reason;
};

// What an event log holds, counted. Maps are keyed by name, so they print sorted.
struct EventSummary {
  std::vector<std::filesystem::path> files; // the files read, older first
  std::optional<std::string> error;         // set when there was no log to read

  std::uint64_t events = 0;                               // well-formed lines
  std::map<std::string, std::uint64_t> designEvents;      // by id
  std::map<std::string, std::uint64_t> adEvents;          // by placement
  std::map<std::string, std::uint64_t> measurementEvents; // by name
  std::map<std::string, std::uint64_t> progressionEvents; // by "<status>:<p3>"
  std::map<int, LevelCounts> levels;                      // by N of a p3 "Level" + N

  std::uint64_t adRequests = 0;  // ad events with the action Request
  std::uint64_t impressions = 0; // "ad_impression" measurement events
  double revenue = 0;            // sum of their numeric "value" params
  std::uint64_t impressionsWithoutValue = 0;

  std::uint64_t badLines = 0;
  std::optional<BadLine> firstBadLine;
};

// Counts the lines of `in` into `summary` as the log file `file`.
void CountLogLines(const std::filesystem::path& file, std::istream& in, EventSummary& summary);

// Reads the log at `path`, after its older file "<path>.1" when there is one. Lines that are not
// events are counted and skipped; a log that cannot be read at all sets `error`.
EventSummary Summarize(const std::filesystem::path& path);

// A readable report, in a stable order; revenue with 6 decimals.
void Print(const EventSummary& summary, std::ostream& out);

// The `events` command: summarises `path` onto `out`, or explains on `err` why it cannot.
// Returns the process exit code (0 when a log was read, even one with bad lines).
int PrintEventSummary(const std::filesystem::path& path, std::ostream& out, std::ostream& err);

} // namespace services

#pragma once

#include "engine/data/regular_file.hpp"
#include "services/analytics/error_sink.hpp"
#include "services/analytics/event_record.hpp"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace services {

inline constexpr std::uintmax_t kEventLogMaxFileBytes = std::uintmax_t{5} * 1024u * 1024u;

struct EventLogSettings {
  std::filesystem::path path;
  // A line that would take the file past this size first moves it to "<path>.1".
  std::uintmax_t maxFileBytes = kEventLogMaxFileBytes;
  // Seconds since the Unix epoch; the system clock when left empty.
  std::function<double()> clock;
  // Standard error when left empty.
  ErrorSink errors;
};

// The analytics event log: one JSON object per line, appended and written through per event.
//
//   {"t":1766451234.5,"session":"9f2c4e1a0b3d5c7e","seq":1,"kind":"design","id":"...","value":0}
//
// Every instance is a session with a random id and its own sequence from 1; a new session
// appends to the same file. When the file would grow past maxFileBytes it becomes "<path>.1"
// (replacing the one before) and a new file starts, so the log keeps at most two files.
// A failed write is reported once per run of failures and never throws. Thread-safe.
//
// Only a regular file is appended to, opened without blocking (a FIFO or device at the path is
// refused at once), and only one that is empty or starts as an event log does: another
// program's file at the path, through a link or not, is left as it is and nothing is written
// this session. The same for "<path>.1" before the full log is moved there.
class EventLog final : public EventSink {
public:
  explicit EventLog(EventLogSettings settings);
  ~EventLog() override;

  EventLog(const EventLog&) = delete;
  EventLog& operator=(const EventLog&) = delete;

  void Write(const EventRecord& record) override;

  const std::string& SessionId() const { return sessionId; }
  const std::filesystem::path& Path() const { return settings.path; }

private:
  bool EnsureOpen();
  bool RotateIfFull(std::uintmax_t lineBytes);
  bool Append(const std::string& line);
  void ReportFailure(const std::string& what);

  const EventLogSettings settings;
  const std::string sessionId;
  std::mutex mutex;
  engine::FileDescriptor file;
  bool refused = false; // the file at the path is not an event log: never written
  std::uintmax_t fileBytes = 0;
  std::uint64_t seq = 0;
  bool needsLineEnd = false;
  bool failing = false;
  bool rotationFailing = false;
  std::vector<std::string> pendingFailures; // written once the lock is released
};

// "<path>.1", where the log's previous file is kept.
std::filesystem::path RotatedEventLogPath(const std::filesystem::path& path);

// Why the file at `path` must not be appended to as an event log ("is a FIFO, not a regular
// file", "is not an event log of the game ..."), or nullopt when it may: nothing is there yet,
// or an event log is, whole or cut short.
std::optional<std::string> EventLogFileProblem(const std::filesystem::path& path);

// Reads one environment variable; nullopt when it is not set.
using EnvironmentLookup = std::function<std::optional<std::string>(const char* name)>;

// $XDG_DATA_HOME/tavlon/events.jsonl, or ~/.local/share/tavlon/events.jsonl when XDG_DATA_HOME
// is unset, empty or relative. nullopt when neither gives an absolute folder.
std::optional<std::filesystem::path> DefaultEventLogPath();
std::optional<std::filesystem::path> DefaultEventLogPath(const EnvironmentLookup& environment);

} // namespace services

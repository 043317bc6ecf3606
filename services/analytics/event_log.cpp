#include "services/analytics/event_log.hpp"

#include "engine/log/log.hpp"
#include "services/analytics/event_line.hpp"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <random>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace services {

namespace {

std::string NewSessionId() {
  std::uint64_t bits = 0;
  try {
    std::random_device device;
    bits = (std::uint64_t{device()} << 32) ^ device();
  } catch (const std::exception&) {
    // No entropy source: the clock still keeps two runs apart.
    bits = static_cast<std::uint64_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count());
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string id(16, '0');
  for (char& digit : id) {
    digit = kHex[bits >> 60];
    bits <<= 4;
  }
  return id;
}

double SystemSeconds() {
  using Seconds = std::chrono::duration<double>;
  return std::chrono::duration_cast<Seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::string LastErrno() {
  return std::error_code(errno, std::generic_category()).message();
}

// Whether the file's last byte is a line end; an empty or unreadable file counts as ended.
bool EndsWithNewline(const engine::FileDescriptor& file, std::uintmax_t size) {
  if (size == 0) {
    return true;
  }
  char last = '\n';
  const ssize_t got = ::pread(file.get(), &last, 1, static_cast<off_t>(size - 1));
  return got != 1 || last == '\n';
}

std::string Shown(const std::filesystem::path& path) {
  return engine::QuotedForLog(path.string(), 4096);
}

// Whether `first` (a file's first bytes, as many as kEventLineStart has or fewer when the file
// is shorter) can start an event log: nothing yet, or the start of an event's line.
bool StartsAsEventLog(std::string_view first) {
  return kEventLineStart.substr(0, first.size()) == first;
}

std::optional<std::string> StartProblem(const engine::FileDescriptor& file) {
  const std::optional<std::string> first = engine::FirstBytes(file, kEventLineStart.size());
  if (!first) {
    return "cannot be read: " + LastErrno();
  }
  if (!StartsAsEventLog(*first)) {
    return "is not an event log of the game (it does not start with an event); it is left as "
           "it is";
  }
  return std::nullopt;
}

EventLogSettings WithDefaults(EventLogSettings settings) {
  settings.errors = OrStderr(std::move(settings.errors));
  if (!settings.clock) {
    settings.clock = SystemSeconds;
  }
  return settings;
}

} // namespace

EventLog::EventLog(EventLogSettings given)
    : settings(WithDefaults(std::move(given))), sessionId(NewSessionId()) {}

EventLog::~EventLog() = default;

void EventLog::Write(const EventRecord& record) {
  std::vector<std::string> failures;
  {
    std::lock_guard lock(mutex);
    ++seq; // also for a lost event, so a gap in the sequence shows the loss
    std::string line = FormatEventLine(record, settings.clock(), sessionId, seq);
    if (EnsureOpen() && RotateIfFull(line.size()) && Append(line)) {
      failing = false;
    }
    failures.swap(pendingFailures);
  }
  // Outside the lock, in case the sink itself ends up writing events.
  for (const std::string& failure : failures) {
    settings.errors(failure);
  }
}

bool EventLog::EnsureOpen() {
  if (file) {
    return true;
  }
  if (settings.path.empty()) {
    ReportFailure("(no path was given) cannot be opened");
    return false;
  }
  if (refused) {
    return false;
  }
  std::error_code error;
  if (settings.path.has_parent_path()) {
    std::filesystem::create_directories(settings.path.parent_path(), error);
  }
  engine::FileProblem problem;
  std::optional<engine::FileDescriptor> opened =
      engine::OpenRegularFile(settings.path, engine::FileAccess::ReadAndAppend, problem);
  if (!opened) {
    refused = problem.kind == engine::FileProblem::Kind::NotRegular;
    ReportFailure(problem.message);
    return false;
  }
  if (const auto notOurs = StartProblem(*opened)) {
    refused = true;
    ReportFailure(*notOurs);
    return false;
  }
  struct stat info {};
  fileBytes = ::fstat(opened->get(), &info) == 0 ? static_cast<std::uintmax_t>(info.st_size) : 0;
  // A run that stopped in the middle of a line must not glue our first line onto it.
  needsLineEnd = !EndsWithNewline(*opened, fileBytes);
  file = std::move(*opened);
  return true;
}

bool EventLog::RotateIfFull(std::uintmax_t lineBytes) {
  if (fileBytes == 0 || fileBytes + lineBytes <= settings.maxFileBytes) {
    return true;
  }
  // The older file makes room only when it is ours too: another program's file at "<path>.1"
  // is never replaced.
  const std::filesystem::path rotated = RotatedEventLogPath(settings.path);
  std::string why;
  if (const auto problem = EventLogFileProblem(rotated)) {
    why = Shown(rotated) + " " + *problem;
  } else {
    file = engine::FileDescriptor();
    std::error_code error;
    std::filesystem::rename(settings.path, rotated, error);
    if (error) {
      why = error.message();
    }
  }
  if (!why.empty()) {
    // Keep appending to the full file rather than lose events; say so once.
    if (!rotationFailing) {
      rotationFailing = true;
      pendingFailures.push_back("analytics: cannot move the full event log " +
                                Shown(settings.path) + " aside: " + why + "; it keeps growing");
    }
  } else {
    rotationFailing = false;
  }
  return EnsureOpen();
}

bool EventLog::Append(const std::string& line) {
  if (needsLineEnd) {
    if (!engine::WriteAll(file, "\n")) {
      ReportFailure("cannot be written: " + LastErrno());
      file = engine::FileDescriptor();
      return false;
    }
    needsLineEnd = false;
    ++fileBytes;
  }
  if (!engine::WriteAll(file, line)) {
    ReportFailure("cannot be written: " + LastErrno());
    // Reopen on the next event; the torn line it may have left gets its own line end then.
    file = engine::FileDescriptor();
    return false;
  }
  fileBytes += line.size();
  return true;
}

void EventLog::ReportFailure(const std::string& what) {
  if (failing) {
    return;
  }
  failing = true;
  pendingFailures.push_back("analytics: event log " + Shown(settings.path) + " " + what +
                            (refused ? "; no event is written there this session"
                                     : "; events are lost until it can be written"));
}

std::filesystem::path RotatedEventLogPath(const std::filesystem::path& path) {
  std::filesystem::path rotated = path;
  rotated += ".1";
  return rotated;
}

std::optional<std::string> EventLogFileProblem(const std::filesystem::path& path) {
  engine::FileProblem problem;
  const std::optional<engine::FileDescriptor> file =
      engine::OpenRegularFile(path, engine::FileAccess::Read, problem);
  if (!file) {
    if (problem.kind == engine::FileProblem::Kind::Missing) {
      return std::nullopt;
    }
    return problem.message;
  }
  return StartProblem(*file);
}

std::optional<std::filesystem::path> DefaultEventLogPath() {
  return DefaultEventLogPath([](const char* name) -> std::optional<std::string> {
    const char* value = std::getenv(name);
    if (value == nullptr) {
      return std::nullopt;
    }
    return std::string(value);
  });
}

std::optional<std::filesystem::path> DefaultEventLogPath(const EnvironmentLookup& environment) {
  const auto absolute = [&](const char* name) -> std::optional<std::filesystem::path> {
    const std::optional<std::string> value = environment(name);
    if (!value || value->empty() || !std::filesystem::path(*value).is_absolute()) {
      return std::nullopt;
    }
    return std::filesystem::path(*value);
  };
  if (const auto dataHome = absolute("XDG_DATA_HOME")) {
    return *dataHome / "tavlon" / "events.jsonl";
  }
  if (const auto home = absolute("HOME")) {
    return *home / ".local" / "share" / "tavlon" / "events.jsonl";
  }
  return std::nullopt;
}

} // namespace services

#include "services/analytics/event_log.hpp"

#include "services/analytics/event_line.hpp"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <random>
#include <system_error>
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
bool EndsWithNewline(const std::filesystem::path& path, std::uintmax_t size) {
  if (size == 0) {
    return true;
  }
  std::ifstream in(path, std::ios::binary);
  in.seekg(-1, std::ios::end);
  char last = '\n';
  return !in.get(last) || last == '\n';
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
    ReportFailure("no event log path was given");
    return false;
  }
  std::error_code error;
  if (settings.path.has_parent_path()) {
    std::filesystem::create_directories(settings.path.parent_path(), error);
  }
  file.reset(std::fopen(settings.path.c_str(), "ab"));
  if (!file) {
    ReportFailure("cannot open it: " + LastErrno());
    return false;
  }
  const std::uintmax_t size = std::filesystem::file_size(settings.path, error);
  fileBytes = error ? 0 : size;
  // A run that stopped in the middle of a line must not glue our first line onto it.
  needsLineEnd = !EndsWithNewline(settings.path, fileBytes);
  return true;
}

bool EventLog::RotateIfFull(std::uintmax_t lineBytes) {
  if (fileBytes == 0 || fileBytes + lineBytes <= settings.maxFileBytes) {
    return true;
  }
  file.reset();
  std::error_code error;
  std::filesystem::rename(settings.path, RotatedEventLogPath(settings.path), error);
  if (error) {
    // Keep appending to the full file rather than lose events; say so once.
    if (!rotationFailing) {
      rotationFailing = true;
      pendingFailures.push_back("analytics: cannot move the full event log " +
                                settings.path.string() + " aside: " + error.message() +
                                "; it keeps growing");
    }
  } else {
    rotationFailing = false;
  }
  return EnsureOpen();
}

bool EventLog::Append(const std::string& line) {
  if (needsLineEnd) {
    if (std::fputc('\n', file.get()) == EOF) {
      ReportFailure("cannot write to it: " + LastErrno());
      file.reset();
      return false;
    }
    needsLineEnd = false;
    ++fileBytes;
  }
  const bool written = std::fwrite(line.data(), 1, line.size(), file.get()) == line.size() &&
                       std::fflush(file.get()) == 0;
  if (!written) {
    ReportFailure("cannot write to it: " + LastErrno());
    // Reopen on the next event; the torn line it may have left gets its own line end then.
    file.reset();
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
  pendingFailures.push_back("analytics: event log " + settings.path.string() + ": " + what +
                            "; events are lost until it can be written");
}

std::filesystem::path RotatedEventLogPath(const std::filesystem::path& path) {
  std::filesystem::path rotated = path;
  rotated += ".1";
  return rotated;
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

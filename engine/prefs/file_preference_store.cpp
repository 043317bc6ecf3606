#include "engine/prefs/file_preference_store.hpp"

#include <cerrno>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <unistd.h>

#include "engine/log/log.hpp"
#include "engine/prefs/preference_file.hpp"
#include "engine/prefs/user_data_dir.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string Quoted(const fs::path& path) {
  return QuotedForLog(path.string(), 4096);
}

// The whole file, or nullopt with `error` set to the system's reason.
std::optional<std::string> ReadWholeFile(const fs::path& path, std::string& error) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = std::string("cannot be read: ") + std::strerror(errno);
    return std::nullopt;
  }
  std::string bytes;
  char buffer[16384];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR)
      continue;
    if (got < 0) {
      error = std::string("cannot be read: ") + std::strerror(errno);
      ::close(fd);
      return std::nullopt;
    }
    if (got == 0)
      break;
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(fd);
  return bytes;
}

// "<path>.corrupt-<UTC time>", with a counter when that name is taken, so nothing earlier is
// ever overwritten.
fs::path FreeAsideName(const fs::path& path) {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
  const std::string base = path.string() + ".corrupt-" + stamp;
  fs::path candidate = base;
  std::error_code ec;
  for (int n = 2; fs::symlink_status(candidate, ec).type() != fs::file_type::not_found; ++n)
    candidate = base + "-" + std::to_string(n);
  return candidate;
}

} // namespace

FilePreferenceStore::FilePreferenceStore(fs::path path, Log& log, WriteFaultInjector faults)
    : PreferenceStore(log), path_(std::move(path)), log_(log), faults_(std::move(faults)) {
  LoadFile();
}

FilePreferenceStore::~FilePreferenceStore() {
  if (IsDirty())
    Save();
}

void FilePreferenceStore::LoadFile() {
  std::error_code ec;
  const fs::file_status status = fs::status(path_, ec);
  if (status.type() == fs::file_type::not_found)
    return; // first start
  if (status.type() == fs::file_type::none)
    return MoveAside("cannot be checked: " + ec.message());
  if (status.type() == fs::file_type::directory)
    return MoveAside("is a folder, not a file");
  if (status.type() != fs::file_type::regular)
    return MoveAside("is not a regular file");

  std::string error;
  const std::optional<std::string> bytes = ReadWholeFile(path_, error);
  if (!bytes)
    return MoveAside(error);
  std::optional<PreferenceEntries> entries = ParsePreferences(*bytes, error);
  if (!entries)
    return MoveAside(error);
  Load(std::move(*entries));
}

void FilePreferenceStore::MoveAside(const std::string& reason) {
  const std::string problem = "preferences: " + Quoted(path_) + " " + reason;
  const fs::path aside = FreeAsideName(path_);
  std::error_code ec;
  fs::rename(path_, aside, ec);
  if (ec) {
    mustNotWrite_ = true;
    log_.Error(problem + "; it could not be moved aside (" + ec.message() +
               "), so it is left untouched and preferences will not be saved this session; "
               "starting with default values");
    return;
  }
  log_.Error(problem + "; moved it aside to " + Quoted(aside) + " and started with default values");
}

bool FilePreferenceStore::Persist(const PreferenceEntries& entries) {
  if (mustNotWrite_) {
    ReportWriteFailure("the unreadable file there was not moved aside");
    return false;
  }
  // Every key and text is valid UTF-8 (checked when set or loaded), so encoding cannot fail.
  const std::optional<std::string> error =
      WriteFileAtomically(path_, SerializePreferences(entries), faults_);
  if (error) {
    ReportWriteFailure(*error);
    return false;
  }
  if (lastWriteFailed_)
    log_.Info("preferences: saved " + Quoted(path_) + " again");
  lastWriteFailed_ = false;
  UserDataChanged();
  return true;
}

// One line per run of failures, so a disk that stays broken does not flood the log.
void FilePreferenceStore::ReportWriteFailure(const std::string& error) {
  if (lastWriteFailed_)
    return;
  lastWriteFailed_ = true;
  log_.Error("preferences: could not save " + Quoted(path_) + " (" + error +
             "); the values are kept in memory and the old file is unchanged");
}

} // namespace engine

#include "engine/prefs/file_preference_store.hpp"

#include <cerrno>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/log/log.hpp"
#include "engine/prefs/user_data_dir.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;

// How many "<name>.corrupt-<time>-<n>" names are tried before moving aside gives up.
constexpr int kMaxSideNames = 100;

std::string Quoted(const fs::path& path) {
  return QuotedForLog(path.string(), 4096);
}

std::string SystemError() {
  return std::strerror(errno);
}

// "<path>.<tag>-<UTC time>", with a counter when that name is taken, so nothing earlier is ever
// overwritten; the file's own name is shortened when the whole would be too long for the file
// system. nullopt, with `error` set, when no free name could be found.
std::optional<fs::path> FreeSideName(const fs::path& path, const char* tag, std::string& error) {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
  const std::string suffix = std::string(".") + tag + "-" + stamp;
  const std::size_t room = kMaxFileNameBytes - suffix.size() - 4; // 4 for "-<n>"
  const fs::path base =
      path.parent_path() / (FileNameCutTo(path.filename().string(), room) + suffix);
  for (int n = 1; n <= kMaxSideNames; ++n) {
    fs::path candidate = base;
    if (n > 1)
      candidate += "-" + std::to_string(n);
    std::error_code ec;
    const fs::file_type type = fs::symlink_status(candidate, ec).type();
    if (type == fs::file_type::not_found)
      return candidate;
    if (type == fs::file_type::none) {
      error = "cannot look for a free name beside it (" + ec.message() + ")";
      return std::nullopt;
    }
  }
  error = "all " + std::to_string(kMaxSideNames) + " names of the form " + Quoted(base) +
          "-<n> are taken";
  return std::nullopt;
}

#ifndef __EMSCRIPTEN__
fs::path LockPathFor(const fs::path& path) {
  constexpr const char* kTag = ".lock";
  return path.parent_path() /
         (FileNameCutTo(path.filename().string(), kMaxFileNameBytes - 5) + kTag);
}
#endif

} // namespace

FilePreferenceStore::FilePreferenceStore(fs::path path, Log& log, PreferenceFileSettings settings)
    : PreferenceStore(log), path_(std::move(path)), log_(log), settings_(std::move(settings)) {
  // A link is followed to the file it names, which is the one read and replaced.
  std::error_code ec;
  if (fs::is_symlink(fs::symlink_status(path_, ec))) {
    const fs::path target = fs::weakly_canonical(path_, ec);
    if (!ec)
      path_ = target;
  }
  // A file that is not ours is refused before anything is made beside it (not even the lock).
  if (!IsRegularOrAbsent() || !IsOursOrAbsent() || !TakeTheFile())
    return;
  LoadFile();
}

// A file that cannot be told to be ours is another program's: left as it is, nothing saved.
bool FilePreferenceStore::IsOursOrAbsent() {
  FileProblem problem;
  const std::optional<std::string> bytes = ReadRegularFile(path_, kMaxPreferenceFileBytes, problem);
  if (!bytes) {
    if (problem.kind == FileProblem::Kind::Missing)
      return true;
    RefuseUnreadable(problem);
    return false;
  }
  if (IsPreferenceFileOf(*bytes, settings_.format))
    return true;
  Refuse(PreferenceFileProblem::Kind::NotOurs,
         "is not a preference file of the game (it does not name the format " +
             QuotedForLog(settings_.format) +
             "); it is left as it is and nothing will be saved there");
  return false;
}

void FilePreferenceStore::RefuseUnreadable(const FileProblem& problem) {
  using Kind = PreferenceFileProblem::Kind;
  if (problem.kind == FileProblem::Kind::NotRegular) {
    Refuse(Kind::NotAFile,
           problem.message + "; it is left as it is and nothing will be saved there");
  } else {
    Refuse(Kind::NotOurs, problem.message +
                              ", so it cannot be told to be a preference file of the game; it "
                              "is left as it is and nothing will be saved there");
  }
}

// Only a regular file is read or replaced. Anything else at the path (a folder, a FIFO, a
// device) is left as it is, and nothing is made beside it.
bool FilePreferenceStore::IsRegularOrAbsent() {
  std::error_code ec;
  const fs::file_status status = fs::status(path_, ec);
  if (status.type() == fs::file_type::not_found || status.type() == fs::file_type::regular ||
      status.type() == fs::file_type::none) // unknown: TakeTheFile and LoadFile say why
    return true;
  const char* what =
      status.type() == fs::file_type::directory ? "is a folder" : "is a FIFO, device or socket";
  Refuse(PreferenceFileProblem::Kind::NotAFile,
         std::string(what) +
             ", not a preference file; it is left as it is and nothing will be saved there");
  return false;
}

FilePreferenceStore::~FilePreferenceStore() {
  if (IsDirty())
    Save();
  if (lockFd_ >= 0)
    ::close(lockFd_); // lets go of the lock; the lock file stays for the next start
}

void FilePreferenceStore::Refuse(PreferenceFileProblem::Kind kind, const std::string& message) {
  const std::string line = "preferences: " + Quoted(path_) + " " + message;
  openProblem_ = PreferenceFileProblem{kind, line};
  mustNotWrite_ = message;
  log_.Error(line);
}

// Makes the folder if needed and takes the advisory lock; false, with the problem set, when the
// file cannot be this process's alone.
bool FilePreferenceStore::TakeTheFile() {
  using Kind = PreferenceFileProblem::Kind;
  const fs::path folder = path_.parent_path().empty() ? fs::path(".") : path_.parent_path();
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) {
    Refuse(Kind::CannotWrite, "cannot be kept: its folder " + Quoted(folder) + " cannot be made (" +
                                  ec.message() + ")");
    return false;
  }
  if (::access(folder.c_str(), W_OK | X_OK) != 0) {
    Refuse(Kind::CannotWrite, "cannot be saved: its folder " + Quoted(folder) +
                                  " cannot be written (" + SystemError() + ")");
    return false;
  }
#ifndef __EMSCRIPTEN__ // one page, one game: the browser build has nobody to share the file with
  const fs::path lock = LockPathFor(path_);
  lockFd_ =
      ::open(lock.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
  if (lockFd_ < 0) {
    Refuse(Kind::CannotWrite,
           "cannot be locked: " + Quoted(lock) + " cannot be opened (" + SystemError() + ")");
    return false;
  }
  struct stat info {};
  if (::fstat(lockFd_, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(lockFd_);
    lockFd_ = -1;
    Refuse(Kind::CannotWrite,
           "cannot be locked: " + Quoted(lock) + " is not a regular file; it is left as it is");
    return false;
  }
  if (::flock(lockFd_, LOCK_EX | LOCK_NB) != 0) {
    const bool held = errno == EWOULDBLOCK;
    const std::string reason = SystemError();
    ::close(lockFd_);
    lockFd_ = -1;
    if (held) {
      Refuse(Kind::InUse, "is in use by another copy of the game (it holds " + Quoted(lock) +
                              "); nothing was read or changed");
    } else {
      Refuse(Kind::CannotWrite, "cannot be locked (" + reason + ")");
    }
    return false;
  }
#endif
  // Only we write the file now, so any temporary file beside it is a crashed write's.
  RemoveLeftoverTemporaries(path_);
  return true;
}

// Read again under the lock: what was looked at before may have changed meanwhile.
void FilePreferenceStore::LoadFile() {
  FileProblem problem;
  const std::optional<std::string> bytes = ReadRegularFile(path_, kMaxPreferenceFileBytes, problem);
  if (!bytes) {
    if (problem.kind != FileProblem::Kind::Missing) // not there: the first start
      RefuseUnreadable(problem);
    return;
  }
  LoadBytes(*bytes);
}

void FilePreferenceStore::LoadBytes(const std::string& bytes) {
  ParsedPreferences parsed = ParsePreferences(bytes, settings_.format);
  switch (parsed.outcome) {
  case ParsedPreferences::Outcome::Invalid:
    if (!IsPreferenceFileOf(bytes, settings_.format))
      return Refuse(PreferenceFileProblem::Kind::NotOurs,
                    "is not a preference file of the game; it is left as it is and nothing "
                    "will be saved there");
    return MoveAside(parsed.error);
  case ParsedPreferences::Outcome::Newer:
    return Refuse(PreferenceFileProblem::Kind::NewerFormat,
                  "was saved by a newer version of the game: " + parsed.error +
                      "; it is left as it is");
  case ParsedPreferences::Outcome::Read:
    break;
  }
  if (!parsed.dropped.empty())
    KeepDroppedEntries(parsed);
  Load(std::move(parsed.entries));
}

// Each entry this build cannot read is named in the log and kept in a side file, so the next
// save (which leaves them out) loses nothing.
void FilePreferenceStore::KeepDroppedEntries(const ParsedPreferences& parsed) {
  std::string error;
  std::optional<fs::path> side = FreeSideName(path_, "dropped", error);
  if (side) {
    if (auto failed = WriteFileAtomically(
            *side, SerializeDroppedPreferences(parsed.dropped, settings_.format))) {
      error = *failed;
      side.reset();
    }
  }
  for (const DroppedPreference& entry : parsed.dropped) {
    log_.Error("preferences: " + Quoted(path_) + ": entry " + QuotedForLog(entry.key, 200) + ": " +
               entry.reason + "; dropped it" +
               (side ? ", kept in " + Quoted(*side) : std::string()));
  }
  if (!side) {
    mustNotWrite_ = "the entries it could not read could not be kept aside (" + error + ")";
    log_.Error("preferences: " + Quoted(path_) + ": " + *mustNotWrite_ +
               ", so the file is left as it is and nothing will be saved this session");
  }
}

void FilePreferenceStore::MoveAside(const std::string& reason) {
  const std::string problem = "preferences: " + Quoted(path_) + " " + reason;
  std::string error;
  const std::optional<fs::path> aside = FreeSideName(path_, "corrupt", error);
  std::error_code ec;
  if (aside)
    fs::rename(path_, *aside, ec);
  if (!aside || ec) {
    if (ec)
      error = ec.message();
    mustNotWrite_ = "the unreadable file there was not moved aside";
    log_.Error(problem + "; it could not be moved aside (" + error +
               "), so it is left untouched and preferences will not be saved this session; "
               "starting with default values");
    return;
  }
  log_.Error(problem + "; moved it aside to " + Quoted(*aside) +
             " and started with default values");
}

bool FilePreferenceStore::Persist(const PreferenceEntries& entries) {
  if (mustNotWrite_) {
    ReportWriteFailure(*mustNotWrite_);
    return false;
  }
  // Every key and text is valid UTF-8 (checked when set or loaded), so encoding cannot fail.
  const std::string bytes = SerializePreferences(entries, settings_.format);
  if (settings_.saves.starting)
    settings_.saves.starting(bytes);
  const std::optional<std::string> error = WriteFileAtomically(path_, bytes, settings_.faults);
  if (error) {
    ReportWriteFailure(*error);
    return false;
  }
  if (settings_.saves.saved)
    settings_.saves.saved();
  if (saveProblem_)
    log_.Info("preferences: saved " + Quoted(path_) + " again");
  saveProblem_.reset();
  UserDataChanged();
  return true;
}

// One line per run of failures, so a disk that stays broken does not flood the log.
void FilePreferenceStore::ReportWriteFailure(const std::string& error) {
  const bool first = !saveProblem_;
  saveProblem_ = "could not save " + Quoted(path_) + " (" + error + ")";
  if (first)
    log_.Error("preferences: " + *saveProblem_ +
               "; the values are kept in memory and the old file is unchanged");
}

} // namespace engine

#include "engine/prefs/atomic_file.hpp"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

#include "engine/data/regular_file.hpp"
#include "engine/log/log.hpp"

namespace engine {
namespace {

constexpr int kTemporaryNameAttempts = 8;
constexpr const char* kTemporaryTag = ".tmp-";

// Room for the tag and "<process id>-<random>" within the longest file name.
constexpr std::size_t kTemporarySuffixBytes = 32;

// Keeps at most 255 - 32 = 223 bytes of the file's name. Of the 32 reserved bytes the tag takes 5
// and the dash with 8 hex digits takes 9, which leaves 18 for the process id.
std::string TemporaryPrefixOf(const std::filesystem::path& path) {
  return FileNameCutTo(path.filename().string(), kMaxFileNameBytes - kTemporarySuffixBytes) +
         kTemporaryTag;
}

// "<path>.tmp-<process id>-<8 random hex digits>".
std::filesystem::path TemporaryNameFor(const std::filesystem::path& path) {
  // The process id keeps two processes apart and O_EXCL catches the rest, so the clock is seed
  // enough (and needs no entropy device, which some sandboxes lack). Each thread draws from its
  // own generator: games on several threads write files at once.
  static thread_local std::mt19937 random{
      static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count() ^
                            ::getpid() ^ std::hash<std::thread::id>{}(std::this_thread::get_id()))};
  char suffix[40];
  std::snprintf(suffix, sizeof suffix, "%ld-%08x", static_cast<long>(::getpid()),
                static_cast<unsigned>(random()));
  return path.parent_path() / (TemporaryPrefixOf(path) + suffix);
}

const char* StepName(WriteStep step) {
  switch (step) {
  case WriteStep::CreateDirectories:
    return "create the folder of";
  case WriteStep::OpenTemporary:
    return "create the temporary file for";
  case WriteStep::WriteBytes:
    return "write the temporary file for";
  case WriteStep::SyncTemporary:
    return "sync the temporary file for";
  case WriteStep::Rename:
    return "rename the temporary file over";
  }
  return "write";
}

class AtomicWrite {
public:
  AtomicWrite(const std::filesystem::path& path, const WriteFaultInjector& faults)
      : path_(path), faults_(faults) {}

  ~AtomicWrite() {
    if (fd_ >= 0)
      ::close(fd_);
    if (removeTemporary_ && !temporary_.empty())
      ::unlink(temporary_.c_str());
  }

  std::optional<std::string> Run(std::string_view bytes) {
    if (auto refused = TakeTarget())
      return refused;
    if (!Step(WriteStep::CreateDirectories, [&] { return CreateParent(); }))
      return error_;
    if (!Step(WriteStep::OpenTemporary, [&] { return OpenTemporary(); }))
      return error_;
    if (!Step(WriteStep::WriteBytes, [&] { return WriteAll(bytes); }))
      return error_;
    if (!Step(WriteStep::SyncTemporary, [&] { return ::fsync(fd_) == 0 && CloseTemporary(); }))
      return error_;
    if (!Step(WriteStep::Rename, [&] { return ::rename(temporary_.c_str(), path_.c_str()) == 0; }))
      return error_;
    removeTemporary_ = false;
    SyncParent();
    return std::nullopt;
  }

private:
  // A link is followed: the file it names is the one replaced. Only a regular file is replaced:
  // a folder, FIFO, socket or device at the path is left as it is and the write refused.
  std::optional<std::string> TakeTarget() {
    std::error_code ec;
    if (std::filesystem::is_symlink(std::filesystem::symlink_status(path_, ec))) {
      const std::filesystem::path target = std::filesystem::weakly_canonical(path_, ec);
      if (!ec)
        path_ = target;
    }
    if (const std::string kind = NotARegularFile(path_); !kind.empty())
      return QuotedForLog(path_.string(), 4096) + " is " + kind +
             ", not a regular file; it is left as it is";
    return std::nullopt;
  }

  // Runs one step unless the fault injector stops it; on failure records why.
  template <typename Action> bool Step(WriteStep step, Action action) {
    const WriteFault fault = faults_ ? faults_(step) : WriteFault::None;
    // The temporary file stays behind as after a real crash, but the destructor still closes the
    // descriptor.
    if (fault == WriteFault::Crash) {
      removeTemporary_ = false;
      error_ = std::string("simulated crash before the step to ") + StepName(step) + " " +
               QuotedForLog(path_.string(), 4096);
      return false;
    }
    // Cleared so that a failure that sets no errno, such as a write returning 0, is reported as
    // EIO and not with a stale reason.
    errno = 0;
    bool ok = false;
    if (fault == WriteFault::Fail) {
      errno = EIO;
    } else {
      ok = action();
    }
    if (!ok) {
      error_ = std::string("could not ") + StepName(step) + " " +
               QuotedForLog(path_.string(), 4096) + ": " + std::strerror(errno ? errno : EIO);
    }
    return ok;
  }

  bool CreateParent() {
    const auto parent = path_.parent_path();
    if (parent.empty())
      return true;
    std::error_code ec;
    // The return value is also false when the folder already exists, so success is judged by ec
    // alone.
    std::filesystem::create_directories(parent, ec);
    if (ec)
      errno = ec.value();
    return !ec;
  }

  // A fresh name each time, taken only if nobody has it (O_EXCL); a few tries at most.
  bool OpenTemporary() {
    for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
      temporary_ = TemporaryNameFor(path_);
      fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
      if (fd_ >= 0 || errno != EEXIST)
        break;
    }
    // Set only when this call created the file: after eight collisions temporary_ names somebody
    // else's file, which the destructor must not unlink.
    removeTemporary_ = fd_ >= 0;
    return fd_ >= 0;
  }

  // A write may take only part of the bytes: if 4096 of 10000 are taken, the loop goes on with the
  // other 5904. Empty input succeeds at once and leaves an empty file.
  bool WriteAll(std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
      if (written < 0 && errno == EINTR)
        continue;
      if (written <= 0)
        return false;
      bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
  }

  bool CloseTemporary() {
    const int fd = fd_;
    // Cleared before the close, so the destructor cannot close the same number again even if this
    // close fails.
    fd_ = -1;
    return ::close(fd) == 0;
  }

  // Makes the rename itself durable; not every file system supports syncing a folder.
  void SyncParent() {
    const auto parent =
        path_.parent_path().empty() ? std::filesystem::path(".") : path_.parent_path();
    const int dir = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
      return;
    ::fsync(dir);
    ::close(dir);
  }

  std::filesystem::path path_;
  std::filesystem::path temporary_;
  const WriteFaultInjector& faults_;
  int fd_ = -1;
  bool removeTemporary_ = false;
  std::string error_;
};

} // namespace

std::string FileNameCutTo(const std::string& name, std::size_t limit) {
  if (name.size() <= limit)
    return name;
  std::size_t end = limit;
  // Bytes of the form 10xxxxxx continue a UTF-8 character, so the cut moves back to that
  // character's start. For "aé" (61 C3 A9) and limit 2, name[2] is A9, end drops to 1 and "a" is
  // returned.
  while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80)
    --end;
  return name.substr(0, end);
}

bool IsTemporaryFileOf(const std::filesystem::path& candidate, const std::filesystem::path& path) {
  return candidate.parent_path() == path.parent_path() &&
         candidate.filename().string().starts_with(TemporaryPrefixOf(path));
}

std::vector<std::filesystem::path> LeftoverTemporaries(const std::filesystem::path& path) {
  std::vector<std::filesystem::path> found;
  const std::filesystem::path folder =
      path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path();
  std::error_code ec;
  std::filesystem::directory_iterator it(folder, ec), end;
  for (std::size_t seen = 0; !ec && it != end && seen < kMaxFolderEntriesScanned;
       it.increment(ec), ++seen) {
    const std::filesystem::path& entry = it->path();
    // The result is rebuilt from the path's own parent, so a bare file name yields names without
    // "./", the form IsTemporaryFileOf compares.
    if (entry.filename().string().starts_with(TemporaryPrefixOf(path)) && it->is_regular_file(ec))
      found.push_back(path.parent_path() / entry.filename());
  }
  return found;
}

std::size_t RemoveLeftoverTemporaries(const std::filesystem::path& path) {
  std::size_t removed = 0;
  for (const std::filesystem::path& temporary : LeftoverTemporaries(path))
    removed += ::unlink(temporary.c_str()) == 0;
  return removed;
}

std::optional<std::string> WriteFileAtomically(const std::filesystem::path& path,
                                               std::string_view bytes,
                                               const WriteFaultInjector& faults) {
  return AtomicWrite(path, faults).Run(bytes);
}

} // namespace engine

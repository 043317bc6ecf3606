#include "engine/prefs/atomic_file.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

#include "engine/log/log.hpp"

namespace engine {
namespace {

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
      : path_(path), temporary_(TemporaryPathFor(path)), faults_(faults) {}

  ~AtomicWrite() {
    if (fd_ >= 0)
      ::close(fd_);
    if (removeTemporary_)
      ::unlink(temporary_.c_str());
  }

  std::optional<std::string> Run(std::string_view bytes) {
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
  // Runs one step unless the fault injector stops it; on failure records why.
  template <typename Action> bool Step(WriteStep step, Action action) {
    const WriteFault fault = faults_ ? faults_(step) : WriteFault::None;
    if (fault == WriteFault::Crash) {
      removeTemporary_ = false;
      error_ = std::string("simulated crash before the step to ") + StepName(step) + " " +
               QuotedForLog(path_.string(), 4096);
      return false;
    }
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
    std::filesystem::create_directories(parent, ec);
    if (ec)
      errno = ec.value();
    return !ec;
  }

  bool OpenTemporary() {
    fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    removeTemporary_ = fd_ >= 0;
    return fd_ >= 0;
  }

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

  const std::filesystem::path& path_;
  const std::filesystem::path temporary_;
  const WriteFaultInjector& faults_;
  int fd_ = -1;
  bool removeTemporary_ = false;
  std::string error_;
};

} // namespace

std::filesystem::path TemporaryPathFor(const std::filesystem::path& path) {
  std::filesystem::path temporary = path;
  temporary += ".tmp";
  return temporary;
}

std::optional<std::string> WriteFileAtomically(const std::filesystem::path& path,
                                               std::string_view bytes,
                                               const WriteFaultInjector& faults) {
  return AtomicWrite(path, faults).Run(bytes);
}

} // namespace engine

/*
 * Opens, reads and writes files through POSIX descriptors and turns away whatever is not a regular
 * file. OpenRegularFile checks the path with stat, opens it, then checks the descriptor itself
 * with fstat; ReadRegularFile builds on it and adds a size limit. Both report failure as an empty
 * optional plus a filled FileProblem. FirstBytes and WriteAll work on a descriptor that is already
 * open and leave the cause of a failure in errno.
 */
#include "engine/data/regular_file.hpp"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

std::string SystemError(int error) {
  return std::strerror(error);
}

// Expects a mode already known not to be S_ISREG: a regular file would fall through to "not a
// file".
const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode))
    return "a folder";
  if (S_ISFIFO(mode))
    return "a FIFO";
  if (S_ISSOCK(mode))
    return "a socket";
  if (S_ISCHR(mode) || S_ISBLK(mode))
    return "a device";
  return "not a file";
}

// Fills `problem` and yields the empty optional in one expression, so OpenRegularFile can return
// it directly. ReadRegularFile has another result type, so it calls this for its effect and
// returns nullopt itself.
std::optional<FileDescriptor> Refused(FileProblem& problem, FileProblem::Kind kind,
                                      std::string message) {
  problem.kind = kind;
  problem.message = std::move(message);
  return std::nullopt;
}

int FlagsOf(FileAccess access) {
  switch (access) {
  case FileAccess::Read:
    return O_RDONLY;
  case FileAccess::ReadAndAppend:
    return O_RDWR | O_APPEND | O_CREAT;
  case FileAccess::ReadAndWrite:
    return O_RDWR | O_CREAT;
  }
  return O_RDONLY;
}

} // namespace

FileDescriptor::~FileDescriptor() {
  if (fd_ >= 0)
    ::close(fd_);
}

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
  if (this != &other) {
    // The old descriptor is closed before the new one is taken over; without the self-check, a
    // self-move would close the very file it keeps.
    if (fd_ >= 0)
      ::close(fd_);
    fd_ = other.Release();
  }
  return *this;
}

// Gives up ownership without closing: the -1 left behind makes the destructor skip its close, so
// the caller must close the result.
int FileDescriptor::Release() {
  const int fd = fd_;
  fd_ = -1;
  return fd;
}

std::string NotARegularFile(const std::filesystem::path& path) {
  struct stat info {};
  // Any stat failure counts as nothing there, so the open that follows gets to report the real
  // error.
  if (::stat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode))
    return {};
  return KindOf(info.st_mode);
}

std::optional<FileDescriptor> OpenRegularFile(const std::filesystem::path& path, FileAccess access,
                                              FileProblem& problem) {
  using Kind = FileProblem::Kind;
  // What is there is looked at first, so a device is not even opened; what was opened is looked
  // at again, in case something else was put there meanwhile.
  if (const std::string kind = NotARegularFile(path); !kind.empty())
    return Refused(problem, Kind::NotRegular, "is " + kind + ", not a regular file");
  // O_NOCTTY keeps a terminal from becoming the controlling one, and O_CLOEXEC keeps the
  // descriptor out of programs started with exec. The mode 0644, narrowed by the umask, matters
  // only when O_CREAT makes the file.
  const int fd = ::open(path.c_str(), FlagsOf(access) | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
  if (fd < 0) {
    // Saved at once, since building the message strings below may change errno.
    const int error = errno;
    if (error == ENOENT && access == FileAccess::Read)
      return Refused(problem, Kind::Missing, "is not there");
    if (error == ENXIO) // a FIFO nobody reads, or a socket, put there since the look above
      return Refused(problem, Kind::NotRegular, "is a FIFO or a socket, not a regular file");
    return Refused(
        problem, Kind::Failed,
        std::string(access == FileAccess::Read ? "cannot be read: " : "cannot be opened: ") +
            SystemError(error));
  }
  // Owned from here on, so every later return path closes it.
  FileDescriptor file(fd);
  struct stat info {};
  if (::fstat(fd, &info) != 0)
    return Refused(problem, Kind::Failed, "cannot be checked: " + SystemError(errno));
  if (!S_ISREG(info.st_mode))
    return Refused(problem, Kind::NotRegular,
                   std::string("is ") + KindOf(info.st_mode) + ", not a regular file");
  // A regular file never blocks; the flag goes so that reads and writes behave as usual.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0)
    ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return file;
}

std::optional<std::string> ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes,
                                           FileProblem& problem) {
  using Kind = FileProblem::Kind;
  std::optional<FileDescriptor> file = OpenRegularFile(path, FileAccess::Read, problem);
  if (!file)
    return std::nullopt;
  struct stat info {};
  // Refuses before reading anything; with a limit of 100, a file of 100 bytes passes and one of
  // 101 does not. If fstat fails, the count in the loop still enforces the limit.
  if (::fstat(file->get(), &info) == 0 && static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
    Refused(problem, Kind::TooLarge,
            "is " + std::to_string(info.st_size) + " bytes, more than the " +
                std::to_string(maxBytes) + " it may hold");
    return std::nullopt;
  }
  std::string bytes;
  char buffer[16384];
  for (;;) {
    const ssize_t got = ::read(file->get(), buffer, sizeof buffer);
    if (got < 0 && errno == EINTR)
      continue;
    if (got < 0) {
      Refused(problem, Kind::Failed, "cannot be read: " + SystemError(errno));
      return std::nullopt;
    }
    if (got == 0)
      break;
    bytes.append(buffer, static_cast<std::size_t>(got));
    // Checked after each append, so `bytes` can pass the limit by at most one buffer before the
    // read is given up.
    if (bytes.size() > maxBytes) { // it grew while being read
      Refused(problem, Kind::TooLarge,
              "holds more than the " + std::to_string(maxBytes) + " bytes it may hold");
      return std::nullopt;
    }
  }
  return bytes;
}

std::optional<std::string> FirstBytes(const FileDescriptor& file, std::size_t count) {
  std::string bytes(count, '\0');
  std::size_t got = 0;
  // pread may return less than asked, so it repeats from `got`. Asking for 8 bytes of a 5-byte
  // file gets 5, then 0 at the end, and the string is cut to 5.
  while (got < count) {
    const ssize_t n = ::pread(file.get(), bytes.data() + got, count - got, static_cast<off_t>(got));
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0)
      return std::nullopt;
    if (n == 0)
      break;
    got += static_cast<std::size_t>(n);
  }
  bytes.resize(got);
  return bytes;
}

bool WriteAll(const FileDescriptor& file, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(file.get(), bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR)
      continue;
    if (written <= 0) {
      // A write of 0 bytes sets no errno; EIO gives the caller a cause, and returning keeps the
      // loop from spinning.
      if (written == 0)
        errno = EIO;
      return false;
    }
    // After a partial write only the rest is sent: 4 of 10 bytes written leaves 6 for the next
    // round.
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

} // namespace engine

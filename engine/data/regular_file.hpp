#pragma once
// Opening a file whose path comes from outside (an argument, a setting, the user's folders)
// without trusting what is there: the file is opened without blocking, so a FIFO with no
// writer, a socket or a device cannot hold the program up in open(), and what was opened is
// checked before a byte is read or written: anything but a regular file is refused at once.
// A link is followed to what it names, and that is what is checked.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// An open file, closed with its owner.
class FileDescriptor {
public:
  FileDescriptor() = default;
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor();
  FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.Release()) {}
  FileDescriptor& operator=(FileDescriptor&& other) noexcept;
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;

  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }
  int Release();

private:
  int fd_ = -1;
};

enum class FileAccess {
  Read,          // read only; the file must be there
  ReadAndAppend, // read and appended to, made when it is not there
  ReadAndWrite,  // read and written (a lock file), made when it is not there
};

// Why a file could not be used. `message` completes a sentence that starts with the file's
// name: "is a FIFO, not a regular file", "cannot be read: Permission denied".
struct FileProblem {
  enum class Kind {
    Missing,    // nothing at the path (only for FileAccess::Read)
    NotRegular, // a folder, FIFO, socket or device
    TooLarge,   // more bytes than the reader takes
    Failed,     // the system refused (permissions, a full disk, ...)
  };
  Kind kind = Kind::Failed;
  std::string message;
};

// Opens the regular file at `path` as `access` says; nullopt with `problem` set otherwise.
std::optional<FileDescriptor> OpenRegularFile(const std::filesystem::path& path, FileAccess access,
                                              FileProblem& problem);

// The whole regular file at `path`, refused when it holds more than `maxBytes`.
std::optional<std::string> ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes,
                                           FileProblem& problem);

// The first up to `count` bytes of an open file, read at its start without moving its offset;
// nullopt when they cannot be read.
std::optional<std::string> FirstBytes(const FileDescriptor& file, std::size_t count);

// What is at `path`, following links, in words for a message ("a folder", "a FIFO", ...); empty
// for a regular file or nothing at all.
std::string NotARegularFile(const std::filesystem::path& path);

// Writes all of `bytes` to an open file; false (errno set) when the system refuses.
bool WriteAll(const FileDescriptor& file, std::string_view bytes);

} // namespace engine

/*
 * Checks that files are opened and read only when they are regular files, and that a refusal comes
 * back as a kind and a message instead of a wait. Reading is tried directly, through a link and
 * against a size limit. Then a FIFO, a socket, a folder and a device are each opened in the three
 * access modes. The last test appends through two successive opens and reads the start back from
 * the same descriptor. Each test works in a temporary folder of its own.
 */
#include "engine/data/regular_file.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "tests/engine/prefs/temp_folder.hpp"
#include "tests/support/fifo_watch.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing_support::ReturnsWithoutTheOtherEnd;

TEST(RegularFile, ReadsARegularFileAndFollowsALinkToOne) {
  TempFolder folder;
  WriteText(folder.path() / "a.txt", "contents");
  fs::create_symlink(folder.path() / "a.txt", folder.path() / "link");
  for (const char* name : {"a.txt", "link"}) {
    FileProblem problem;
    const auto bytes = ReadRegularFile(folder.path() / name, 100, problem);
    ASSERT_TRUE(bytes) << name << ": " << problem.message;
    EXPECT_EQ(*bytes, "contents");
  }
  FileProblem problem;
  // The limit is one byte below the size of "contents", which is 8 bytes, so this is the smallest
  // excess that must be refused.
  EXPECT_FALSE(ReadRegularFile(folder.path() / "a.txt", 7, problem));
  EXPECT_EQ(problem.kind, FileProblem::Kind::TooLarge);
  EXPECT_EQ(problem.message, "is 8 bytes, more than the 7 it may hold");
  EXPECT_FALSE(ReadRegularFile(folder.path() / "none", 100, problem));
  EXPECT_EQ(problem.kind, FileProblem::Kind::Missing);
}

// A FIFO nobody writes to once held whoever opened it for good; a socket, a folder and a device
// are no files to read either. Each is refused at once and named as what it is, for every way
// a file is opened, directly or through a link.
TEST(RegularFile, AnythingButARegularFileIsRefusedAtOnce) {
  TempFolder folder;
  const fs::path fifo = folder.path() / "fifo";
  if (!testing_support::MakeFifo(fifo))
    GTEST_SKIP() << "this file system has no FIFOs";
  const fs::path socketPath = folder.path() / "socket";
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath.c_str());
  // Binding is enough to create the socket's entry in the file system; nothing needs to listen on
  // it.
  ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  fs::create_directories(folder.path() / "folder");
  fs::create_symlink(fifo, folder.path() / "link to a fifo");
  struct Case {
    fs::path path;
    const char* says;
  };
  const Case cases[] = {
      {fifo, "is a FIFO, not a regular file"},
      {folder.path() / "link to a fifo", "is a FIFO, not a regular file"},
      {socketPath, "is a socket, not a regular file"},
      {folder.path() / "folder", "is a folder, not a regular file"},
      {"/dev/null", "is a device, not a regular file"},
  };
  // The modes are tried separately because a FIFO behaves differently in each: a plain blocking
  // open for reading waits for a writer, while on Linux an open for both reading and writing does
  // not.
  for (const FileAccess access :
       {FileAccess::Read, FileAccess::ReadAndAppend, FileAccess::ReadAndWrite}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.path.string());
      FileProblem problem;
      // Declared outside the lambda so that the result can be checked after the guarded call
      // returns.
      std::optional<FileDescriptor> file;
      EXPECT_TRUE(ReturnsWithoutTheOtherEnd(
          fifo, [&] { file = OpenRegularFile(c.path, access, problem); }));
      EXPECT_FALSE(file);
      EXPECT_EQ(problem.kind, FileProblem::Kind::NotRegular);
      EXPECT_EQ(problem.message, c.says);
    }
  }
  // The opens that allow writing must leave the FIFO in place and not put a regular file there.
  // symlink_status looks at the path itself without following links.
  EXPECT_EQ(fs::symlink_status(fifo).type(), fs::file_type::fifo);
  ::close(sock);
}

TEST(RegularFile, AppendingMakesTheFileAndReadsItsStart) {
  TempFolder folder;
  const fs::path path = folder.path() / "log";
  FileProblem problem;
  {
    // The file does not exist yet, so this open creates it and its start reads as empty. The
    // descriptor goes at the end of the block, which makes the next open a separate one.
    auto file = OpenRegularFile(path, FileAccess::ReadAndAppend, problem);
    ASSERT_TRUE(file) << problem.message;
    EXPECT_EQ(FirstBytes(*file, 4), "");
    ASSERT_TRUE(WriteAll(*file, "first "));
  }
  auto file = OpenRegularFile(path, FileAccess::ReadAndAppend, problem);
  ASSERT_TRUE(file);
  ASSERT_TRUE(WriteAll(*file, "second"));
  // The write has just ended at the file's end, yet the read must begin at byte 0. Asking for 100
  // bytes of a 12-byte file returns the 12 there are.
  EXPECT_EQ(FirstBytes(*file, 4), "firs");
  EXPECT_EQ(FirstBytes(*file, 100), "first second");
  EXPECT_EQ(ReadText(path), "first second");
}

} // namespace
} // namespace engine

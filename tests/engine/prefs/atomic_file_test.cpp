/*
 * Checks WriteFileAtomically, which writes a temporary file, syncs it and renames it over the
 * target, so that a reader finds the old or the new content whole. It returns nullopt on success
 * and an error text otherwise. An optional callback is asked at each step and can inject a failure
 * or a crash there; the tests then look at the target and at the temporaries left beside it.
 */
#include "engine/prefs/atomic_file.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include "tests/engine/prefs/temp_folder.hpp"
#include "tests/support/fifo_watch.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;

TEST(AtomicFile, CreatesMissingFoldersAndReplacesTheFile) {
  TempFolder folder;
  const fs::path path = folder.path() / "a" / "b" / "file.json";
  EXPECT_EQ(WriteFileAtomically(path, "first"), std::nullopt);
  EXPECT_EQ(ReadText(path), "first");
  EXPECT_EQ(WriteFileAtomically(path, "second, longer"), std::nullopt);
  // Shorter than the content before it, so bytes left over from "second, longer" would show up in
  // the read.
  EXPECT_EQ(WriteFileAtomically(path, "3rd"), std::nullopt);
  EXPECT_EQ(ReadText(path), "3rd");
  EXPECT_TRUE(LeftoverTemporaries(path).empty());
}

// `simulate --report` at a FIFO once replaced the FIFO with the page. Only a regular file is
// replaced; a link is followed to the file it names, which is replaced, the link kept.
TEST(AtomicFile, OnlyARegularFileIsReplacedAndALinkIsFollowed) {
  TempFolder folder;
  const fs::path fifo = folder.path() / "fifo";
  if (!testing_support::MakeFifo(fifo))
    GTEST_SKIP() << "this file system has no FIFOs";
  fs::create_directories(folder.path() / "folder");
  fs::create_symlink(fifo, folder.path() / "link to a fifo");
  struct Case {
    fs::path path;
    fs::file_type stays;
    const char* says;
  };
  const Case cases[] = {
      {fifo, fs::file_type::fifo, "is a FIFO, not a regular file; it is left as it is"},
      {folder.path() / "link to a fifo", fs::file_type::symlink,
       "is a FIFO, not a regular file; it is left as it is"},
      {folder.path() / "folder", fs::file_type::directory,
       "is a folder, not a regular file; it is left as it is"},
  };
  for (const Case& c : cases) {
    const auto error = WriteFileAtomically(c.path, "page");
    ASSERT_TRUE(error.has_value()) << c.path;
    EXPECT_NE(error->find(c.says), std::string::npos) << *error;
    // symlink_status does not follow links, so in the link case it proves that the link itself is
    // still there; the FIFO behind it is checked after the loop.
    EXPECT_EQ(fs::symlink_status(c.path).type(), c.stays) << c.path;
  }
  EXPECT_EQ(fs::symlink_status(fifo).type(), fs::file_type::fifo);
  EXPECT_TRUE(LeftoverTemporaries(fifo).empty());

  const fs::path target = folder.path() / "elsewhere" / "report.html";
  fs::create_directories(target.parent_path());
  WriteText(target, "old");
  fs::create_symlink(target, folder.path() / "report.html");
  ASSERT_EQ(WriteFileAtomically(folder.path() / "report.html", "new"), std::nullopt);
  EXPECT_TRUE(fs::is_symlink(folder.path() / "report.html"));
  EXPECT_EQ(ReadText(target), "new");
}

TEST(AtomicFile, AFailedStepLeavesTheOldFileAndNoTemporary) {
  struct Case {
    WriteStep step;
    const char* error;
  };
  const Case cases[] = {
      {WriteStep::CreateDirectories, "could not create the folder of"},
      {WriteStep::OpenTemporary, "could not create the temporary file for"},
      {WriteStep::WriteBytes, "could not write the temporary file for"},
      {WriteStep::SyncTemporary, "could not sync the temporary file for"},
      {WriteStep::Rename, "could not rename the temporary file over"},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    const fs::path path = folder.path() / "file.json";
    WriteText(path, "old");
    // One step per row fails and the others run as usual, so each row also passes through the
    // steps before it. An injected failure is reported as EIO, which the expected message relies
    // on.
    const auto error = WriteFileAtomically(path, "new", [&](WriteStep step) {
      return step == c.step ? WriteFault::Fail : WriteFault::None;
    });
    ASSERT_TRUE(error);
    EXPECT_EQ(*error, std::string(c.error) + " \"" + path.string() + "\": " + std::strerror(EIO));
    EXPECT_EQ(ReadText(path), "old");
    EXPECT_TRUE(LeftoverTemporaries(path).empty());
  }
}

TEST(AtomicFile, ACrashBeforeTheRenameLeavesTheOldFileAndTheWrittenTemporary) {
  TempFolder folder;
  const fs::path path = folder.path() / "file.json";
  WriteText(path, "old");
  // Unlike Fail, Crash cleans nothing up, as if the process had died at that point. By the rename
  // the temporary is already complete, so it holds all of "new".
  const auto error = WriteFileAtomically(path, "new", [](WriteStep step) {
    return step == WriteStep::Rename ? WriteFault::Crash : WriteFault::None;
  });
  ASSERT_TRUE(error);
  EXPECT_EQ(ReadText(path), "old");
  const auto left = LeftoverTemporaries(path);
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(ReadText(left[0]), "new");

  // The next write takes a name of its own; the owner clears the crashed one away.
  EXPECT_EQ(WriteFileAtomically(path, "newer"), std::nullopt);
  EXPECT_EQ(ReadText(path), "newer");
  // The same path as before: the successful write neither reused nor removed the crashed
  // temporary, and left none of its own.
  EXPECT_EQ(LeftoverTemporaries(path), left);
  EXPECT_EQ(RemoveLeftoverTemporaries(path), 1u);
  EXPECT_TRUE(LeftoverTemporaries(path).empty());
}

// Two writers once shared "<name>.tmp": one's rename took the other's file away (ENOENT), and
// a half-written temporary could be renamed over the target.
TEST(AtomicFile, EachWriteHasATemporaryFileOfItsOwn) {
  TempFolder folder;
  const fs::path path = folder.path() / "file.json";
  // Stopping before the rename keeps both temporaries on disk together, so a shared name would
  // show as one file instead of two.
  const auto crashBeforeRename = [](WriteStep step) {
    return step == WriteStep::Rename ? WriteFault::Crash : WriteFault::None;
  };
  ASSERT_TRUE(WriteFileAtomically(path, "first", crashBeforeRename));
  ASSERT_TRUE(WriteFileAtomically(path, "second", crashBeforeRename));
  const auto left = LeftoverTemporaries(path);
  ASSERT_EQ(left.size(), 2u);
  std::vector<std::string> contents{ReadText(left[0]), ReadText(left[1])};
  // Sorted because the order in which the leftovers are listed need not be the order of the
  // writes.
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents, (std::vector<std::string>{"first", "second"}));
  for (const fs::path& temporary : left)
    EXPECT_TRUE(IsTemporaryFileOf(temporary, path)) << temporary;
  // Clearing leftovers must not take a lock file or another target's temporary: the first shares
  // the target's name without being a temporary, the second looks like a temporary but belongs to
  // other.json.
  EXPECT_FALSE(IsTemporaryFileOf(folder.path() / "file.json.lock", path));
  EXPECT_FALSE(IsTemporaryFileOf(folder.path() / "other.json.tmp-1-2", path));
}

TEST(AtomicFile, ReportsTheSystemsReason) {
  TempFolder folder;
  // A real failure, with no injected fault: "blocked" is a regular file, so no folder of that name
  // can be made.
  const fs::path path = folder.path() / "blocked" / "file.json";
  WriteText(folder.path() / "blocked", "a file where a folder should be");
  const auto error = WriteFileAtomically(path, "x");
  ASSERT_TRUE(error);
  EXPECT_NE(error->find("could not create the folder of \"" + path.string() + "\""),
            std::string::npos)
      << *error;
}

} // namespace
} // namespace engine

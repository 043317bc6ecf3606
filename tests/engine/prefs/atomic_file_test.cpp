#include "engine/prefs/atomic_file.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "tests/engine/prefs/temp_folder.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;

TEST(AtomicFile, CreatesMissingFoldersAndReplacesTheFile) {
  TempFolder folder;
  const fs::path path = folder.path() / "a" / "b" / "file.json";
  EXPECT_EQ(WriteFileAtomically(path, "first"), std::nullopt);
  EXPECT_EQ(ReadText(path), "first");
  EXPECT_EQ(WriteFileAtomically(path, "second, longer"), std::nullopt);
  EXPECT_EQ(WriteFileAtomically(path, "3rd"), std::nullopt);
  EXPECT_EQ(ReadText(path), "3rd");
  EXPECT_FALSE(fs::exists(TemporaryPathFor(path)));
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
    const auto error = WriteFileAtomically(path, "new", [&](WriteStep step) {
      return step == c.step ? WriteFault::Fail : WriteFault::None;
    });
    ASSERT_TRUE(error);
    EXPECT_EQ(*error, std::string(c.error) + " \"" + path.string() + "\": " + std::strerror(EIO));
    EXPECT_EQ(ReadText(path), "old");
    EXPECT_FALSE(fs::exists(TemporaryPathFor(path)));
  }
}

TEST(AtomicFile, ACrashBeforeTheRenameLeavesTheOldFileAndTheWrittenTemporary) {
  TempFolder folder;
  const fs::path path = folder.path() / "file.json";
  WriteText(path, "old");
  const auto error = WriteFileAtomically(path, "new", [](WriteStep step) {
    return step == WriteStep::Rename ? WriteFault::Crash : WriteFault::None;
  });
  ASSERT_TRUE(error);
  EXPECT_EQ(ReadText(path), "old");
  EXPECT_EQ(ReadText(TemporaryPathFor(path)), "new");

  // The next write starts over from a stale temporary file.
  EXPECT_EQ(WriteFileAtomically(path, "newer"), std::nullopt);
  EXPECT_EQ(ReadText(path), "newer");
}

TEST(AtomicFile, ReportsTheSystemsReason) {
  TempFolder folder;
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

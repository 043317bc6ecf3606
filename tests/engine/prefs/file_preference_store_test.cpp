#include "engine/prefs/file_preference_store.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <unistd.h>

#include "engine/log/log.hpp"
#include "tests/engine/prefs/temp_folder.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;

class FilePreferenceStoreTest : public testing::Test {
protected:
  FilePreferenceStoreTest() { log.SetEchoToStderr(false); }

  // Every "<name>.corrupt-*" that sits next to the preference file.
  std::vector<fs::path> MovedAside() const {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(path.parent_path()))
      if (entry.path().filename().string().starts_with(path.filename().string() + ".corrupt-"))
        found.push_back(entry.path());
    return found;
  }

  TempFolder folder;
  fs::path path = folder.path() / "save" / kPreferenceFileName;
  Log log;
};

TEST_F(FilePreferenceStoreTest, ValuesSurviveARestart) {
  const std::string awkwardKey = "key \"quoted\"\nnext line \xF0\x9F\x8E\xB2";
  {
    FilePreferenceStore store(path, log);
    store.SetInt("Coins", 1250);
    store.SetInt("negative", -7);
    store.SetFloat("_MUSIC", 0.1f);
    store.SetFloat("below", -3.75e-20f);
    store.SetString("consent", "agreed");
    store.SetString(awkwardKey, "\"she said\"\n\\ \xE2\x82\xAC \xD0\x9F\xD1\x80\xD0\xB8");
    EXPECT_TRUE(store.Save());
  }
  FilePreferenceStore reopened(path, log);
  EXPECT_EQ(reopened.GetInt("Coins"), 1250);
  EXPECT_EQ(reopened.GetInt("negative"), -7);
  EXPECT_EQ(FloatToBits(reopened.GetFloat("_MUSIC")), FloatToBits(0.1f));
  EXPECT_EQ(reopened.GetFloat("below"), -3.75e-20f);
  EXPECT_EQ(reopened.GetString("consent"), "agreed");
  EXPECT_EQ(reopened.GetString(awkwardKey),
            "\"she said\"\n\\ \xE2\x82\xAC \xD0\x9F\xD1\x80\xD0\xB8");
  EXPECT_EQ(reopened.Entries().size(), 6u);
  EXPECT_FALSE(reopened.IsDirty());
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(FilePreferenceStoreTest, MissingFileIsAQuietFirstStart) {
  FilePreferenceStore store(path, log);
  EXPECT_TRUE(store.Entries().empty());
  EXPECT_FALSE(fs::exists(path));
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(FilePreferenceStoreTest, DestructorSavesPendingChanges) {
  { FilePreferenceStore(path, log).SetInt("STARTING_LEVEL", 4); }
  EXPECT_EQ(FilePreferenceStore(path, log).GetInt("STARTING_LEVEL"), 4);
}

TEST_F(FilePreferenceStoreTest, FlushWritesOnlyWhenDirty) {
  FilePreferenceStore store(path, log);
  EXPECT_TRUE(store.Flush());
  EXPECT_FALSE(fs::exists(path));
  store.SetInt("Stars", 3);
  EXPECT_TRUE(store.Flush());
  EXPECT_EQ(FilePreferenceStore(path, log).GetInt("Stars"), 3);
}

TEST_F(FilePreferenceStoreTest, DeletedKeysStayDeletedAfterARestart) {
  {
    FilePreferenceStore store(path, log);
    store.SetInt("Coins", 1);
    store.SetInt("Stars", 2);
    store.Save();
    store.DeleteKey("Coins");
  }
  FilePreferenceStore reopened(path, log);
  EXPECT_FALSE(reopened.HasKey("Coins"));
  EXPECT_EQ(reopened.GetInt("Stars"), 2);
}

TEST_F(FilePreferenceStoreTest, ACrashBetweenWriteAndRenameLeavesTheOldFile) {
  {
    FilePreferenceStore store(path, log);
    store.SetInt("Coins", 100);
    ASSERT_TRUE(store.Save());
  }
  const std::string oldBytes = ReadText(path);
  {
    // The process dies just before every rename, including the one of the destructor.
    FilePreferenceStore store(path, log, [](WriteStep step) {
      return step == WriteStep::Rename ? WriteFault::Crash : WriteFault::None;
    });
    store.SetInt("Coins", 999);
    EXPECT_FALSE(store.Save());
  }
  EXPECT_EQ(ReadText(path), oldBytes);
  EXPECT_NE(ReadText(TemporaryPathFor(path)).find("999"), std::string::npos);

  log.Clear();
  FilePreferenceStore restarted(path, log);
  EXPECT_EQ(restarted.GetInt("Coins"), 100);
  EXPECT_TRUE(MovedAside().empty());
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(FilePreferenceStoreTest, AFailedWriteLogsOnceKeepsValuesAndTheOldFile) {
  {
    FilePreferenceStore store(path, log);
    store.SetInt("Coins", 100);
  }
  const std::string oldBytes = ReadText(path);
  bool diskBroken = true;
  FilePreferenceStore store(path, log, [&](WriteStep step) {
    return diskBroken && step == WriteStep::WriteBytes ? WriteFault::Fail : WriteFault::None;
  });
  store.SetInt("Coins", 150);
  EXPECT_FALSE(store.Flush());
  store.SetInt("Coins", 175);
  EXPECT_FALSE(store.Flush());

  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0], "preferences: could not save \"" + path.string() +
                                "\" (could not write the temporary file for \"" + path.string() +
                                "\": " + std::strerror(EIO) +
                                "); the values are kept in memory and the "
                                "old file is unchanged");
  EXPECT_EQ(store.GetInt("Coins"), 175);
  EXPECT_EQ(ReadText(path), oldBytes);
  EXPECT_FALSE(fs::exists(TemporaryPathFor(path)));

  diskBroken = false;
  store.SetInt("Coins", 200);
  EXPECT_TRUE(store.Flush());
  EXPECT_EQ(log.Lines().back(), "preferences: saved \"" + path.string() + "\" again");
  EXPECT_EQ(FilePreferenceStore(path, log).GetInt("Coins"), 200);
}

TEST_F(FilePreferenceStoreTest, ABadFileIsMovedAsideAndDefaultsAreUsed) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* reason;
  };
  const Case cases[] = {
      {"garbage", "\x01\x02 not json at all \xFF", "not valid JSON"},
      {"truncated", R"({"format": "tavlon-preferences", "version": 1, "entries": {"Coins": {"in)",
       "not valid JSON"},
      {"empty", "", "the file is empty"},
      {"wrong type", R"({"format": "tavlon-preferences", "version": 1,
                         "entries": {"Coins": {"int": "lots"}}})",
       "entry \"Coins\": expected \"int\" to be an integer"},
      {"other format", R"({"Coins": 5})", "\"format\" is not \"tavlon-preferences\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.Clear();
    fs::remove_all(path.parent_path());
    fs::create_directories(path.parent_path());
    WriteText(path, c.bytes);

    FilePreferenceStore store(path, log);

    EXPECT_TRUE(store.Entries().empty());
    EXPECT_EQ(store.GetInt("Coins"), 0);
    EXPECT_FALSE(fs::exists(path));
    const auto aside = MovedAside();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(std::distance(fs::directory_iterator(path.parent_path()), fs::directory_iterator()),
              1);
    EXPECT_EQ(ReadText(aside[0]), c.bytes);
    ASSERT_EQ(log.Lines().size(), 1u);
    const std::string line = log.Lines()[0];
    EXPECT_NE(line.find("\"" + path.string() + "\""), std::string::npos) << line;
    EXPECT_NE(line.find(c.reason), std::string::npos) << line;
    EXPECT_NE(line.find("moved it aside to \"" + aside[0].string() + "\""), std::string::npos);
    EXPECT_NE(line.find("default values"), std::string::npos) << line;
  }
}

TEST_F(FilePreferenceStoreTest, AFolderWhereTheFileShouldBeIsMovedAside) {
  fs::create_directories(path / "inside");
  WriteText(path / "inside" / "keep.txt", "keep me");

  FilePreferenceStore store(path, log);
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_NE(log.Lines()[0].find("is a folder, not a file"), std::string::npos);
  const auto aside = MovedAside();
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_TRUE(fs::is_directory(aside[0]));
  EXPECT_EQ(ReadText(aside[0] / "inside" / "keep.txt"), "keep me");

  store.SetInt("Coins", 5);
  EXPECT_TRUE(store.Save());
  EXPECT_EQ(FilePreferenceStore(path, log).GetInt("Coins"), 5);
}

TEST_F(FilePreferenceStoreTest, RepeatedCorruptionNeverOverwritesAnEarlierCopy) {
  fs::create_directories(path.parent_path());
  for (const char* bytes : {"first bad", "second bad", "third bad"}) {
    WriteText(path, bytes);
    FilePreferenceStore store(path, log);
  }
  std::vector<std::string> kept;
  for (const auto& e : fs::directory_iterator(path.parent_path()))
    kept.push_back(ReadText(e.path()));
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, (std::vector<std::string>{"first bad", "second bad", "third bad"}));
  EXPECT_EQ(log.Lines().size(), 3u);
}

TEST_F(FilePreferenceStoreTest, AnUnreadableFileIsMovedAside) {
  if (::geteuid() == 0)
    GTEST_SKIP() << "root reads every file";
  fs::create_directories(path.parent_path());
  WriteText(path, R"({"format": "tavlon-preferences", "version": 1, "entries": {}})");
  fs::permissions(path, fs::perms::none);

  FilePreferenceStore store(path, log);
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_NE(log.Lines()[0].find("cannot be read: Permission denied"), std::string::npos);
  EXPECT_FALSE(fs::exists(path));
}

TEST_F(FilePreferenceStoreTest, AFileThatCannotBeMovedAsideIsNeverOverwritten) {
  if (::geteuid() == 0)
    GTEST_SKIP() << "root can rename in a read-only folder";
  fs::create_directories(path.parent_path());
  WriteText(path, "garbage");
  fs::permissions(path.parent_path(), fs::perms::owner_read | fs::perms::owner_exec);

  {
    FilePreferenceStore store(path, log);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("could not be moved aside"), std::string::npos);
    store.SetInt("Coins", 5);
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(store.GetInt("Coins"), 5);
  }
  fs::permissions(path.parent_path(), fs::perms::owner_all);
  EXPECT_EQ(ReadText(path), "garbage");
}

} // namespace
} // namespace engine

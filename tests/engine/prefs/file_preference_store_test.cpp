/*
 * Drives FilePreferenceStore through starts, saves and closes on real files, and checks three
 * things together: the values in memory, the files left on disk and the lines in the log. A store
 * reads its file when it is built and saves pending changes when it is destroyed, so the inner
 * blocks in these tests stand for one run of the game. A block has to end before the same path is
 * opened again, because an open store holds the file. When the file cannot be used, the store
 * still works in memory, reports an OpenProblem and refuses to save.
 */
#include "engine/prefs/file_preference_store.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "engine/log/log.hpp"
#include "tests/engine/prefs/temp_folder.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;

// GoogleTest builds a new fixture for each test, so the folder, the path and the log start fresh.
// Tests that loop over cases have to clear the log and the folder themselves between rounds.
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

  // The files beside the preference file, without its lock file.
  std::vector<fs::path> FilesBeside() const {
    // The preference file itself is listed too if it exists, so a count of one after a move aside
    // means that the copy is there and the original is gone. Sorting gives a fixed order, which
    // directory_iterator does not promise.
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(path.parent_path()))
      if (entry.path().extension() != ".lock")
        found.push_back(entry.path());
    std::sort(found.begin(), found.end());
    return found;
  }

  // The entries in the file now, read from its bytes: a second store on a file that a store
  // holds is refused.
  std::int32_t IntOnDisk(const char* key) const {
    // A missing key gives -1, so a test should not store -1 and look for it here. An entry of
    // another type makes std::get throw, which fails the test.
    const PreferenceEntries entries = ParsePreferences(ReadText(path)).entries;
    const auto it = entries.find(key);
    return it == entries.end() ? -1 : std::get<std::int32_t>(it->second);
  }

  // The order matters: members are initialised as declared, and path calls folder.path(), so
  // folder has to stay above it.
  TempFolder folder;
  fs::path path = folder.path() / "save" / kPreferenceFileName;
  Log log;
};

TEST_F(FilePreferenceStoreTest, ValuesSurviveARestart) {
  // Quotes, a newline and multi-byte UTF-8 in a key all need correct escaping on the way out and
  // back in.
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
  // The first store has to be closed by now, or this one would be refused as a second user of the
  // file and come up empty.
  FilePreferenceStore reopened(path, log);
  EXPECT_EQ(reopened.GetInt("Coins"), 1250);
  EXPECT_EQ(reopened.GetInt("negative"), -7);
  // Compared as bits, so a value that merely prints the same as 0.1f would not pass.
  EXPECT_EQ(FloatToBits(reopened.GetFloat("_MUSIC")), FloatToBits(0.1f));
  EXPECT_EQ(reopened.GetFloat("below"), -3.75e-20f);
  EXPECT_EQ(reopened.GetString("consent"), "agreed");
  EXPECT_EQ(reopened.GetString(awkwardKey),
            "\"she said\"\n\\ \xE2\x82\xAC \xD0\x9F\xD1\x80\xD0\xB8");
  EXPECT_EQ(reopened.Entries().size(), 6u);
  // Loading must not count as a change; otherwise each start would write the file again at its
  // close.
  EXPECT_FALSE(reopened.IsDirty());
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(FilePreferenceStoreTest, MissingFileIsAQuietFirstStart) {
  FilePreferenceStore store(path, log);
  EXPECT_TRUE(store.Entries().empty());
  // Opening alone creates no preference file. It appears with the first save.
  EXPECT_FALSE(fs::exists(path));
  EXPECT_TRUE(log.Lines().empty());
}

// The store is an unnamed temporary that dies at the end of its statement, so the destructor is
// the one thing that can write the 4. The next line opens the file anew and reads it back.
TEST_F(FilePreferenceStoreTest, DestructorSavesPendingChanges) {
  { FilePreferenceStore(path, log).SetInt("STARTING_LEVEL", 4); }
  EXPECT_EQ(FilePreferenceStore(path, log).GetInt("STARTING_LEVEL"), 4);
}

TEST_F(FilePreferenceStoreTest, FlushWritesOnlyWhenDirty) {
  {
    FilePreferenceStore store(path, log);
    // With nothing changed, Flush reports success without touching the disk, which the missing
    // file on the next line proves.
    EXPECT_TRUE(store.Flush());
    EXPECT_FALSE(fs::exists(path));
    store.SetInt("Stars", 3);
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(IntOnDisk("Stars"), 3); // saved already, before the store closes
  }
}

TEST_F(FilePreferenceStoreTest, DeletedKeysStayDeletedAfterARestart) {
  {
    FilePreferenceStore store(path, log);
    store.SetInt("Coins", 1);
    store.SetInt("Stars", 2);
    store.Save();
    // This deletion comes after the explicit Save, so the file still holds Coins until the
    // destructor writes again. It therefore also checks that DeleteKey marks the store dirty.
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
    // The failed Save leaves 999 pending, so the destructor tries once more and meets the same
    // crash. More than one temporary may remain, which is why the check below asks for at least
    // one and not for an exact count.
    store.SetInt("Coins", 999);
    EXPECT_FALSE(store.Save());
  }
  EXPECT_EQ(ReadText(path), oldBytes);
  const auto left = LeftoverTemporaries(path);
  ASSERT_FALSE(left.empty());
  EXPECT_NE(ReadText(left[0]).find("999"), std::string::npos);

  // Drops what the crashing store logged, so the empty log below speaks for the restart alone.
  log.Clear();
  FilePreferenceStore restarted(path, log);
  EXPECT_EQ(restarted.GetInt("Coins"), 100);
  EXPECT_TRUE(MovedAside().empty());
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_TRUE(LeftoverTemporaries(path).empty()); // the crashed writes' files are cleared
}

TEST_F(FilePreferenceStoreTest, AFailedWriteLogsOnceKeepsValuesAndTheOldFile) {
  {
    FilePreferenceStore store(path, log);
    store.SetInt("Coins", 100);
  }
  const std::string oldBytes = ReadText(path);
  // Declared before the store because the hook holds it by reference and the store's destructor
  // may still call the hook, for instance when an ASSERT leaves the test early.
  bool diskBroken = true;
  FilePreferenceStore store(path, log, [&](WriteStep step) {
    return diskBroken && step == WriteStep::WriteBytes ? WriteFault::Fail : WriteFault::None;
  });
  store.SetInt("Coins", 150);
  EXPECT_FALSE(store.Flush());
  // A second failed flush with a new value must keep that value but add no line: the log still has
  // one entry after 150 and 175 have both failed. A game that flushes often would otherwise fill
  // the log while the disk is broken.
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
  EXPECT_TRUE(LeftoverTemporaries(path).empty());
  ASSERT_TRUE(store.SaveProblem());
  EXPECT_NE(store.SaveProblem()->find("could not write the temporary file"), std::string::npos);

  // Once writing works again, the next flush saves the newest value, logs the recovery once more
  // as a line of its own and clears SaveProblem. The file goes straight from 100 to 200; 150 and
  // 175 were never on disk.
  diskBroken = false;
  store.SetInt("Coins", 200);
  EXPECT_TRUE(store.Flush());
  EXPECT_EQ(log.Lines().back(), "preferences: saved \"" + path.string() + "\" again");
  EXPECT_FALSE(store.SaveProblem());
  EXPECT_EQ(IntOnDisk("Coins"), 200);
}

TEST_F(FilePreferenceStoreTest, ABadFileIsMovedAsideAndDefaultsAreUsed) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* reason;
  };
  // The cases fail at different stages: bytes that are no JSON, JSON cut off in the middle, no
  // bytes at all, sound JSON without the format mark, and nesting past the limit. The outcome has
  // to be the same for each, with only the reason in the log differing.
  const Case cases[] = {
      {"garbage", "\x01\x02 not json at all \xFF", "not valid JSON"},
      {"truncated", R"({"format": "tavlon-preferences", "version": 1, "entries": {"Coins": {"in)",
       "not valid JSON"},
      {"empty", "", "the file is empty"},
      {"other format", R"({"Coins": 5})", "\"format\" is not \"tavlon-preferences\""},
      // Once a crash at every start: the nesting was copied recursively.
      {"nested 150,000 deep",
       R"({"format":"tavlon-preferences","version":1,"entries":{"a":)" + std::string(150'000, '[') +
           std::string(150'000, ']') + "}}",
       "nested more than 16 deep"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.Clear();
    // Removes the copy moved aside by the case before, which would otherwise spoil the count of
    // one below.
    fs::remove_all(path.parent_path());
    fs::create_directories(path.parent_path());
    WriteText(path, c.bytes);

    FilePreferenceStore store(path, log);

    EXPECT_TRUE(store.Entries().empty());
    EXPECT_EQ(store.GetInt("Coins"), 0);
    EXPECT_FALSE(fs::exists(path));
    const auto aside = MovedAside();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(FilesBeside().size(), 1u);
    // The copy has to match byte for byte, since it is the player's last chance to recover
    // anything from the bad file.
    EXPECT_EQ(ReadText(aside[0]), c.bytes);
    ASSERT_EQ(log.Lines().size(), 1u);
    const std::string line = log.Lines()[0];
    EXPECT_NE(line.find("\"" + path.string() + "\""), std::string::npos) << line;
    EXPECT_NE(line.find(c.reason), std::string::npos) << line;
    EXPECT_NE(line.find("moved it aside to \"" + aside[0].string() + "\""), std::string::npos);
    EXPECT_NE(line.find("default values"), std::string::npos) << line;
  }
}

// Only a regular file is read, moved aside or replaced: a folder, a FIFO or a device someone
// named as the preference file is left as it is, and nothing is written beside it.
TEST_F(FilePreferenceStoreTest, SomethingOtherThanAFileIsLeftAsItIs) {
#ifdef __EMSCRIPTEN__
  GTEST_SKIP() << "the browser's file system has no FIFOs";
#endif
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
    fs::file_type type;
    const char* reason;
  };
  const Case cases[] = {
      {"folder",
       [](const fs::path& p) {
         // The file inside makes the folder non-empty, so the check at the end can show that its
         // contents were left alone as well.
         fs::create_directories(p / "inside");
         WriteText(p / "inside" / "keep.txt", "keep me");
       },
       fs::file_type::directory, "is a folder, not a preference file"},
      {"fifo", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
       fs::file_type::fifo, "is a FIFO, device or socket, not a preference file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.Clear();
    fs::remove_all(path.parent_path());
    fs::create_directories(path.parent_path());
    c.make(path);
    {
      FilePreferenceStore store(path, log);
      ASSERT_TRUE(store.OpenProblem());
      EXPECT_EQ(store.OpenProblem()->kind, PreferenceFileProblem::Kind::NotAFile);
      ASSERT_EQ(log.Lines().size(), 1u);
      EXPECT_NE(log.Lines()[0].find(c.reason), std::string::npos) << log.Lines()[0];
      // Makes the store dirty, so both the explicit Save and the destructor at the end of this
      // block have a reason to write. The checks after the block cover the two attempts.
      store.SetInt("Coins", 5);
      EXPECT_FALSE(store.Save());
      EXPECT_EQ(store.GetInt("Coins"), 5);
    }
    // symlink_status looks at the entry without opening it. Opening a FIFO to read it would block
    // here, since nobody writes to it.
    EXPECT_EQ(fs::symlink_status(path).type(), c.type);
    EXPECT_EQ(std::distance(fs::directory_iterator(path.parent_path()), fs::directory_iterator()),
              1); // no lock, no temporary, no copy
    if (c.type == fs::file_type::directory) {
      EXPECT_EQ(ReadText(path / "inside" / "keep.txt"), "keep me");
    }
  }
}

TEST_F(FilePreferenceStoreTest, RepeatedCorruptionNeverOverwritesAnEarlierCopy) {
  fs::create_directories(path.parent_path());
  for (const char* bytes : {"first bad", "second bad", "third bad"}) {
    WriteText(path, bytes);
    // The store closes at the end of each round with nothing changed, so it writes no new
    // preference file and the next round can put its own bad bytes at the same path.
    FilePreferenceStore store(path, log);
  }
  std::vector<std::string> kept;
  for (const fs::path& file : FilesBeside())
    kept.push_back(ReadText(file));
  std::sort(kept.begin(), kept.end());
  // An exact match of the whole list shows two things: no copy replaced an earlier one, and no
  // fourth file was left beside them.
  EXPECT_EQ(kept, (std::vector<std::string>{"first bad", "second bad", "third bad"}));
  EXPECT_EQ(log.Lines().size(), 3u);
}

TEST_F(FilePreferenceStoreTest, AnUnreadableFileIsMovedAside) {
  // The superuser passes permission checks, so the file would be read normally and there would be
  // nothing to test.
  if (::geteuid() == 0)
    GTEST_SKIP() << "root reads every file";
  fs::create_directories(path.parent_path());
  WriteText(path, R"({"format": "tavlon-preferences", "version": 1, "entries": {}})");
  // Takes away access to the file's contents but not to the folder. Renaming needs rights on the
  // folder only, so the file can still be moved aside although it cannot be read.
  fs::permissions(path, fs::perms::none);

  FilePreferenceStore store(path, log);
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_NE(log.Lines()[0].find("cannot be read: Permission denied"), std::string::npos);
  EXPECT_FALSE(fs::exists(path));
}

TEST_F(FilePreferenceStoreTest, AFolderThatCannotBeWrittenIsSaidAtOnceAndNothingChanges) {
  if (::geteuid() == 0)
    GTEST_SKIP() << "root writes in a read-only folder";
  fs::create_directories(path.parent_path());
  WriteText(path, "garbage");
  // Read and search rights without write: the bad file can be found and read, but no entry in the
  // folder can be created or renamed, so it cannot be moved aside and no temporary can be made.
  fs::permissions(path.parent_path(), fs::perms::owner_read | fs::perms::owner_exec);
  {
    FilePreferenceStore store(path, log);
    ASSERT_TRUE(store.OpenProblem());
    EXPECT_EQ(store.OpenProblem()->kind, PreferenceFileProblem::Kind::CannotWrite);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("cannot be written (Permission denied)"), std::string::npos)
        << log.Lines()[0];
    store.SetInt("Coins", 5);
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(store.GetInt("Coins"), 5);
  }
  // Gives the rights back after the store has closed, so its destructor also ran against the
  // read-only folder.
  fs::permissions(path.parent_path(), fs::perms::owner_all);
  EXPECT_EQ(ReadText(path), "garbage");
}

// Once a start that hung for ever: looking for a free name beside the file looped while the
// folder could not be searched.
TEST_F(FilePreferenceStoreTest, AFolderThatCannotBeSearchedEndsTheStartAtOnce) {
  if (::geteuid() == 0)
    GTEST_SKIP() << "root searches every folder";
  fs::create_directories(path.parent_path());
  WriteText(path, "garbage");
  // Without the execute right the names in the folder can be listed, but no path through it can be
  // opened or examined.
  fs::permissions(path.parent_path(), fs::perms::owner_write | fs::perms::owner_read);
  {
    FilePreferenceStore store(path, log);
    ASSERT_TRUE(store.OpenProblem());
    EXPECT_FALSE(store.Save());
  }
  // Needed before the read below, which has to pass through the folder as well.
  fs::permissions(path.parent_path(), fs::perms::owner_all);
  EXPECT_EQ(ReadText(path), "garbage");
}

// Once a start that hung for ever: the aside name was too long for the file system, so every
// name looked "taken".
TEST_F(FilePreferenceStoreTest, ABadFileWithALongNameIsMovedAsideUnderAShorterName) {
  // 240 characters plus the 9 of ".corrupt-" make 249, which leaves 6 for a unique ending under
  // the usual limit of 255 bytes for a file name. The store therefore has to shorten the base
  // name.
  path = folder.path() / std::string(240, 'p');
  WriteText(path, "garbage");
  FilePreferenceStore store(path, log);
  EXPECT_FALSE(store.OpenProblem());
  EXPECT_FALSE(fs::exists(path));
  // MovedAside() looks for the full original name as a prefix and would miss a shortened one, so
  // the copy is found by ".corrupt-" anywhere in its name.
  std::vector<fs::path> aside;
  for (const fs::path& file : FilesBeside())
    if (file.filename().string().find(".corrupt-") != std::string::npos)
      aside.push_back(file);
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(ReadText(aside[0]), "garbage");
  EXPECT_LE(aside[0].filename().string().size(), 255u);
  store.SetInt("Coins", 5);
  EXPECT_TRUE(store.Save());
}

// A link is followed: the file it names is read and replaced, and the link stays a link.
TEST_F(FilePreferenceStoreTest, ALinkToTheFileStaysALink) {
  // The target lies in another folder than the link. Renaming a temporary over the link's own path
  // would replace the link with a plain file, so the save has to work on the file it points to.
  const fs::path target = folder.path() / "elsewhere" / kPreferenceFileName;
  fs::create_directories(target.parent_path());
  fs::create_directories(path.parent_path());
  WriteText(target, R"({"format": "tavlon-preferences", "version": 1, "entries": {
      "Coins": {"int": 10}}})");
  fs::create_symlink(target, path);
  {
    FilePreferenceStore store(path, log);
    EXPECT_EQ(store.GetInt("Coins"), 10);
    store.SetInt("Coins", 20);
    EXPECT_TRUE(store.Save());
  }
  EXPECT_TRUE(fs::is_symlink(path));
  // Opens through the link again: 20 has to come from the target, which held 10 at the start.
  EXPECT_EQ(FilePreferenceStore(path, log).GetInt("Coins"), 20);
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(FilePreferenceStoreTest, OneBadEntryIsDroppedAndKeptAsideAndTheRestIsRead) {
  fs::create_directories(path.parent_path());
  WriteText(path, R"({"format": "tavlon-preferences", "version": 1, "entries": {
      "Coins": {"int": 1250}, "Stars": {"int": "many"}, "consent": {"text": "agreed"},
      "future": {"list": [1, 2]}}})");
  {
    FilePreferenceStore store(path, log);
    EXPECT_FALSE(store.OpenProblem());
    EXPECT_EQ(store.GetInt("Coins"), 1250);
    EXPECT_EQ(store.GetString("consent"), "agreed");
    EXPECT_FALSE(store.HasKey("Stars"));
    EXPECT_FALSE(store.HasKey("future"));
    // One line for each dropped entry, naming its key. The file as a whole still counts as
    // readable, so there is no OpenProblem and saving stays allowed.
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_NE(log.Lines()[0].find("entry \"Stars\": expected \"int\" to be an integer"),
              std::string::npos)
        << log.Lines()[0];
    EXPECT_NE(log.Lines()[1].find("entry \"future\""), std::string::npos) << log.Lines()[1];
    // This save rewrites the file without the two dropped entries, so from here on the side file
    // is the only place that has them.
    store.SetInt("Coins", 1300);
    EXPECT_TRUE(store.Save());
  }
  std::vector<fs::path> side;
  for (const fs::path& file : FilesBeside())
    if (file.filename().string().starts_with(std::string(kPreferenceFileName) + ".dropped-"))
      side.push_back(file);
  ASSERT_EQ(side.size(), 1u);
  EXPECT_NE(log.Lines()[0].find("kept in \"" + side[0].string() + "\""), std::string::npos);
  // The side file has the same format as a preference file, so the parser can read it. Its entries
  // are still bad and come back in dropped with their original JSON, here in compact form.
  const ParsedPreferences kept = ParsePreferences(ReadText(side[0]));
  ASSERT_EQ(kept.dropped.size(), 2u);
  EXPECT_EQ(kept.dropped[0].key, "Stars");
  EXPECT_EQ(kept.dropped[0].json, R"({"int":"many"})");
  EXPECT_EQ(kept.dropped[1].json, R"({"list":[1,2]})");

  FilePreferenceStore reopened(path, log);
  EXPECT_EQ(reopened.GetInt("Coins"), 1300);
  // Coins and consent remain. Stars and future are gone from the main file, so this start has
  // nothing to drop.
  EXPECT_EQ(reopened.Entries().size(), 2u);
}

// An older build must never destroy what a newer build saved.
TEST_F(FilePreferenceStoreTest, AFileOfANewerFormatIsLeftAsItIs) {
  fs::create_directories(path.parent_path());
  const std::string newer =
      R"({"format": "tavlon-preferences", "version": 2, "entries": {"Coins": {"int64": 9}}})";
  WriteText(path, newer);
  {
    FilePreferenceStore store(path, log);
    ASSERT_TRUE(store.OpenProblem());
    EXPECT_EQ(store.OpenProblem()->kind, PreferenceFileProblem::Kind::NewerFormat);
    EXPECT_NE(store.OpenProblem()->message.find("newer version of the game"), std::string::npos);
    EXPECT_TRUE(store.Entries().empty());
    // Leaves a change pending after the refused Save, so the destructor is tested too: the bytes
    // read after the block have to equal the newer file exactly.
    store.SetInt("Coins", 5);
    EXPECT_FALSE(store.Save());
  }
  EXPECT_EQ(ReadText(path), newer);
  EXPECT_TRUE(MovedAside().empty());
}

// Two copies of the game once saved over each other through one shared temporary file.
TEST_F(FilePreferenceStoreTest, ASecondStoreOnTheSameFileReadsAndWritesNothing) {
#ifdef __EMSCRIPTEN__
  GTEST_SKIP() << "one page plays one game: the browser build takes no lock";
#endif
  {
    FilePreferenceStore first(path, log);
    first.SetInt("Coins", 100);
    ASSERT_TRUE(first.Save());
    {
      // Opened while first still holds the file. It must not even read it, so Coins is missing
      // here although 100 is on disk.
      FilePreferenceStore second(path, log);
      ASSERT_TRUE(second.OpenProblem());
      EXPECT_EQ(second.OpenProblem()->kind, PreferenceFileProblem::Kind::InUse);
      EXPECT_NE(second.OpenProblem()->message.find("in use by another copy of the game"),
                std::string::npos);
      EXPECT_FALSE(second.HasKey("Coins"));
      second.SetInt("Coins", 1);
      EXPECT_FALSE(second.Save());
    }
    // Set after second has closed with its own change pending. The 150 read at the end shows that
    // second wrote nothing and that its closing did not stop first from saving.
    first.SetInt("Coins", 150);
  }
  FilePreferenceStore after(path, log);
  EXPECT_FALSE(after.OpenProblem());
  EXPECT_EQ(after.GetInt("Coins"), 150);
}

} // namespace
} // namespace engine

/*
 * Runs the preference store against real files in a temporary folder and checks three things after
 * each step: the values in memory, the bytes and names left on disk, and the lines written to the
 * log. The fixture supplies the folder, the path and the log, and a test brings a store to life on
 * that path, often in an inner block, because closing the store both saves pending changes and
 * frees the file for the next store. Where a store refuses a file, the tests expect an OpenProblem
 * with a kind, a false Save, and a disk that looks as it did before. Write failures come from a
 * fault hook passed in through Settings, so no broken disk is needed.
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
#include "tests/support/fifo_watch.hpp"
#include "tests/support/read_only_folder.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;

// The format name an app hands the store, by which its own files are told from others.
constexpr const char* kFormat = "tavlon-preferences";

// A file of ours that cannot be read as it stands.
constexpr const char* kDamaged = R"({"format": "tavlon-preferences", "version": 1, garbage)";

// Called without an argument it passes an empty hook, so writes run for real. A test that wants a
// failure passes a function that is asked at a WriteStep and answers with a WriteFault.
PreferenceFileSettings Settings(WriteFaultInjector faults = {}) {
  PreferenceFileSettings settings;
  settings.format = kFormat;
  settings.faults = std::move(faults);
  return settings;
}

// Members are built in the order they are declared, so path can use folder, and a store made in a
// test body is gone before log and folder are. That order matters because a store may still save,
// and log, from its destructor.
class FilePreferenceStoreTest : public testing::Test {
protected:
  FilePreferenceStoreTest() { log.SetEchoToStderr(false); }

  // Every "<name>.corrupt-*" that sits next to the preference file.
  std::vector<fs::path> MovedAside() const {
    // The iterator throws when the parent folder does not exist, so call this only after a test or
    // a store has made it. The match is on the full file name as a prefix, which is why the test
    // with a very long name, whose copy gets a shortened one, does its own search.
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(path.parent_path()))
      if (entry.path().filename().string().starts_with(path.filename().string() + ".corrupt-"))
        found.push_back(entry.path());
    return found;
  }

  // The files beside the preference file, without its lock file.
  std::vector<fs::path> FilesBeside() const {
    // The preference file itself is in the result when it exists. The list is sorted because a
    // folder is walked in no set order.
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
    // A missing key gives -1, so do not use this for a key that may hold -1. A key of another type
    // makes std::get throw, which fails the test.
    const PreferenceEntries entries = ParsePreferences(ReadText(path), kFormat).entries;
    const auto it = entries.find(key);
    return it == entries.end() ? -1 : std::get<std::int32_t>(it->second);
  }

  TempFolder folder;
  fs::path path = folder.path() / "save" / kPreferenceFileName;
  Log log;
};

TEST_F(FilePreferenceStoreTest, ValuesSurviveARestart) {
  // The key mixes quotes, a line break and a four-byte UTF-8 character, so it has to be escaped
  // and restored as carefully as a value.
  const std::string awkwardKey = "key \"quoted\"\nnext line \xF0\x9F\x8E\xB2";
  {
    FilePreferenceStore store(path, log, Settings());
    store.SetInt("Coins", 1250);
    store.SetInt("negative", -7);
    store.SetFloat("_MUSIC", 0.1f);
    store.SetFloat("below", -3.75e-20f);
    store.SetString("consent", "agreed");
    store.SetString(awkwardKey, "\"she said\"\n\\ \xE2\x82\xAC \xD0\x9F\xD1\x80\xD0\xB8");
    EXPECT_TRUE(store.Save());
  }
  // The first store is closed by now. Opened inside the block above, this one would find the file
  // in use and read nothing.
  FilePreferenceStore reopened(path, log, Settings());
  EXPECT_EQ(reopened.GetInt("Coins"), 1250);
  EXPECT_EQ(reopened.GetInt("negative"), -7);
  // Comparing bits is stricter than comparing values: it also fails if the decimal text in the
  // file lands on a neighbouring float.
  EXPECT_EQ(FloatToBits(reopened.GetFloat("_MUSIC")), FloatToBits(0.1f));
  EXPECT_EQ(reopened.GetFloat("below"), -3.75e-20f);
  EXPECT_EQ(reopened.GetString("consent"), "agreed");
  EXPECT_EQ(reopened.GetString(awkwardKey),
            "\"she said\"\n\\ \xE2\x82\xAC \xD0\x9F\xD1\x80\xD0\xB8");
  EXPECT_EQ(reopened.Entries().size(), 6u);
  // Loading values must not count as changing them, or each start would rewrite the file for
  // nothing.
  EXPECT_FALSE(reopened.IsDirty());
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(FilePreferenceStoreTest, MissingFileIsAQuietFirstStart) {
  FilePreferenceStore store(path, log, Settings());
  EXPECT_TRUE(store.Entries().empty());
  // Checked while the store is still open: opening alone must not create the preference file.
  EXPECT_FALSE(fs::exists(path));
  EXPECT_TRUE(log.Lines().empty());
}

// Both stores are temporaries that die at the end of their own statement. The first has its change
// written there with no call to Save, and the second can then open the file because the first has
// let go of it.
TEST_F(FilePreferenceStoreTest, DestructorSavesPendingChanges) {
  { FilePreferenceStore(path, log, Settings()).SetInt("STARTING_LEVEL", 4); }
  EXPECT_EQ(FilePreferenceStore(path, log, Settings()).GetInt("STARTING_LEVEL"), 4);
}

TEST_F(FilePreferenceStoreTest, FlushWritesOnlyWhenDirty) {
  {
    FilePreferenceStore store(path, log, Settings());
    // With nothing changed, Flush reports success yet writes nothing, so true means that no change
    // is waiting, not that a file exists.
    EXPECT_TRUE(store.Flush());
    EXPECT_FALSE(fs::exists(path));
    store.SetInt("Stars", 3);
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(IntOnDisk("Stars"), 3); // saved already, before the store closes
  }
}

TEST_F(FilePreferenceStoreTest, DeletedKeysStayDeletedAfterARestart) {
  {
    FilePreferenceStore store(path, log, Settings());
    store.SetInt("Coins", 1);
    store.SetInt("Stars", 2);
    // This puts both keys on disk. Without it Coins would never have reached the file, and its
    // absence later would prove nothing about deletion. The deletion itself is written by the
    // destructor.
    store.Save();
    store.DeleteKey("Coins");
  }
  FilePreferenceStore reopened(path, log, Settings());
  EXPECT_FALSE(reopened.HasKey("Coins"));
  EXPECT_EQ(reopened.GetInt("Stars"), 2);
}

TEST_F(FilePreferenceStoreTest, ACrashBetweenWriteAndRenameLeavesTheOldFile) {
  {
    FilePreferenceStore store(path, log, Settings());
    store.SetInt("Coins", 100);
    ASSERT_TRUE(store.Save());
  }
  const std::string oldBytes = ReadText(path);
  {
    // The process dies just before every rename, including the one of the destructor.
    FilePreferenceStore store(path, log, Settings([](WriteStep step) {
                                return step == WriteStep::Rename ? WriteFault::Crash
                                                                 : WriteFault::None;
                              }));
    store.SetInt("Coins", 999);
    EXPECT_FALSE(store.Save());
  }
  EXPECT_EQ(ReadText(path), oldBytes);
  // The temporary must hold the new value. That shows the bytes were written and that only the
  // rename was missing, not that the save gave up earlier.
  const auto left = LeftoverTemporaries(path);
  ASSERT_FALSE(left.empty());
  EXPECT_NE(ReadText(left[0]).find("999"), std::string::npos);

  // Empties the log so that the check for no lines below speaks of the restart alone.
  log.Clear();
  FilePreferenceStore restarted(path, log, Settings());
  EXPECT_EQ(restarted.GetInt("Coins"), 100);
  EXPECT_TRUE(MovedAside().empty());
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_TRUE(LeftoverTemporaries(path).empty()); // the crashed writes' files are cleared
}

TEST_F(FilePreferenceStoreTest, AFailedWriteLogsOnceKeepsValuesAndTheOldFile) {
  {
    FilePreferenceStore store(path, log, Settings());
    store.SetInt("Coins", 100);
  }
  const std::string oldBytes = ReadText(path);
  // The hook holds a reference to this flag, so the test can mend the disk later without a new
  // store. It is declared before the store so that it is still alive when the store's destructor
  // runs.
  bool diskBroken = true;
  FilePreferenceStore store(path, log, Settings([&](WriteStep step) {
                              return diskBroken && step == WriteStep::WriteBytes ? WriteFault::Fail
                                                                                 : WriteFault::None;
                            }));
  store.SetInt("Coins", 150);
  EXPECT_FALSE(store.Flush());
  // A second failure with a different value. The log must still hold one line afterwards, so that
  // a disk which stays broken does not fill the log with each flush.
  store.SetInt("Coins", 175);
  EXPECT_FALSE(store.Flush());

  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0], "preferences: could not save \"" + path.string() +
                                "\" (could not write the temporary file for \"" + path.string() +
                                "\": " + std::strerror(EIO) +
                                "); the values are kept in memory and the "
                                "old file is unchanged");
  // Memory and disk now differ on purpose: the store answers 175, the latest value set, while the
  // file still holds 100.
  EXPECT_EQ(store.GetInt("Coins"), 175);
  EXPECT_EQ(ReadText(path), oldBytes);
  EXPECT_TRUE(LeftoverTemporaries(path).empty());
  ASSERT_TRUE(store.SaveProblem());
  EXPECT_NE(store.SaveProblem()->find("could not write the temporary file"), std::string::npos);

  // The first success after a failure has to end the problem in both places: one log line says
  // that saving works again, and SaveProblem becomes empty.
  diskBroken = false;
  store.SetInt("Coins", 200);
  EXPECT_TRUE(store.Flush());
  EXPECT_EQ(log.Lines().back(), "preferences: saved \"" + path.string() + "\" again");
  EXPECT_FALSE(store.SaveProblem());
  EXPECT_EQ(IntOnDisk("Coins"), 200);
}

// A file of ours that is damaged: what it held is kept aside, and the game starts afresh.
TEST_F(FilePreferenceStoreTest, ABadFileIsMovedAsideAndDefaultsAreUsed) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* reason;
  };
  // Each of these passes as a file of the app and then fails to parse, which is what separates
  // moving aside from refusing. The case with the name in the wrong place shows that the two
  // checks differ: the quoted name occurs in the bytes, so the file is taken as ours, yet "format"
  // holds 1, so the parse fails. Empty files and files of zero bytes count as ours as well.
  const Case cases[] = {
      {"garbage after the format", "{\"format\": \"tavlon-preferences\", \x01\x02 not json \xFF",
       "not valid JSON"},
      {"truncated", R"({"format": "tavlon-preferences", "version": 1, "entries": {"Coins": {"in)",
       "not valid JSON"},
      {"empty", "", "the file is empty"},
      {"blocks never written", std::string(4096, '\0'), "not valid JSON"},
      {"the format's name in the wrong place", R"({"format": 1, "name": "tavlon-preferences"})",
       "\"format\" is not \"tavlon-preferences\""},
      {"version zero", R"({"format": "tavlon-preferences", "version": 0, "entries": {}})",
       "\"version\" is not a positive integer"},
      // Once a crash at every start: the nesting was copied recursively.
      {"nested 150,000 deep",
       R"({"format":"tavlon-preferences","version":1,"entries":{"a":)" + std::string(150'000, '[') +
           std::string(150'000, ']') + "}}",
       "nested more than 16 deep"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.Clear();
    // Each case starts in a fresh folder, otherwise the copies of earlier cases would spoil the
    // counts of one below.
    fs::remove_all(path.parent_path());
    fs::create_directories(path.parent_path());
    WriteText(path, c.bytes);

    FilePreferenceStore store(path, log, Settings());

    EXPECT_TRUE(store.Entries().empty());
    EXPECT_EQ(store.GetInt("Coins"), 0);
    // The damaged file was renamed away and no new one has been written, since nothing has been
    // set yet.
    EXPECT_FALSE(fs::exists(path));
    const auto aside = MovedAside();
    ASSERT_EQ(aside.size(), 1u);
    // MovedAside looks only for one kind of name. This count also rules out a temporary or any
    // other extra file.
    EXPECT_EQ(FilesBeside().size(), 1u);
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
  // The function make returns void because ASSERT_EQ needs that. A failed assertion inside it ends
  // only that function, not the test.
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
    fs::file_type type;
    const char* reason;
  };
  const Case cases[] = {
      {"folder",
       [](const fs::path& p) {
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
      // The block closes the store before the folder is inspected, so the checks also cover what
      // the destructor does with the pending value of Coins.
      FilePreferenceStore store(path, log, Settings());
      ASSERT_TRUE(store.OpenProblem());
      EXPECT_EQ(store.OpenProblem()->kind, PreferenceFileProblem::Kind::NotAFile);
      ASSERT_EQ(log.Lines().size(), 1u);
      EXPECT_NE(log.Lines()[0].find(c.reason), std::string::npos) << log.Lines()[0];
      store.SetInt("Coins", 5);
      EXPECT_FALSE(store.Save());
      EXPECT_EQ(store.GetInt("Coins"), 5);
    }
    // symlink_status looks at the entry itself and does not open it. Opening a FIFO here could
    // wait for another process.
    EXPECT_EQ(fs::symlink_status(path).type(), c.type);
    EXPECT_EQ(std::distance(fs::directory_iterator(path.parent_path()), fs::directory_iterator()),
              1); // no lock, no temporary, no copy
    if (c.type == fs::file_type::directory) {
      EXPECT_EQ(ReadText(path / "inside" / "keep.txt"), "keep me");
    }
  }
}

// The lock file is opened as every file is: what is not a regular file there is refused.
TEST_F(FilePreferenceStoreTest, AFifoWhereTheLockGoesIsRefusedAtOnce) {
  fs::create_directories(path.parent_path());
  const fs::path lock = path.string() + ".lock";
  if (!testing_support::MakeFifo(lock))
    GTEST_SKIP() << "this file system has no FIFOs";
  // Opening a FIFO normally waits until someone opens the other end, so a careless open of the
  // lock would hang the start. The store is therefore built inside a watch that reports whether it
  // came back by itself.
  EXPECT_TRUE(testing_support::ReturnsWithoutTheOtherEnd(lock, [&] {
    FilePreferenceStore store(path, log, Settings());
    ASSERT_TRUE(store.OpenProblem());
    // The kind is CannotWrite and not NotAFile, because the obstacle is the lock's name; nothing
    // is wrong with the preference file, which does not even exist.
    EXPECT_EQ(store.OpenProblem()->kind, PreferenceFileProblem::Kind::CannotWrite);
    EXPECT_NE(store.OpenProblem()->message.find("is not a regular file"), std::string::npos);
  }));
  EXPECT_EQ(fs::symlink_status(lock).type(), fs::file_type::fifo);
  EXPECT_FALSE(fs::exists(path));
}

TEST_F(FilePreferenceStoreTest, RepeatedCorruptionNeverOverwritesAnEarlierCopy) {
  fs::create_directories(path.parent_path());
  const std::string bad = R"({"format": "tavlon-preferences", "version": 1, "entries": )";
  // Each round puts a damaged file at the same path, and the store of that round closes before the
  // next begins. The three texts differ, so a copy that had been overwritten would be missing from
  // the list below.
  for (const char* end : {"first bad", "second bad", "third bad"}) {
    WriteText(path, bad + end);
    FilePreferenceStore store(path, log, Settings());
  }
  std::vector<std::string> kept;
  for (const fs::path& file : FilesBeside())
    kept.push_back(ReadText(file));
  // Sorted by content, so the test does not depend on how the copies are numbered or named.
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept,
            (std::vector<std::string>{bad + "first bad", bad + "second bad", bad + "third bad"}));
  EXPECT_EQ(log.Lines().size(), 3u);
}

// Once moved aside and overwritten as if it were a damaged save, through a link or not: a file
// that is not ours (another program's, a system file a link points at) is refused whole. It is
// neither renamed nor written, and nothing is made beside it, not even the lock.
TEST_F(FilePreferenceStoreTest, AFileThatIsNotOursIsLeftAsItIsThroughALinkOrNot) {
  const fs::path elsewhere = folder.path() / "elsewhere";
  struct Case {
    const char* name;
    std::string bytes;
    bool throughALink;
    const char* reason;
  };
  // The ELF text is split into two literals because E is a hexadecimal digit and would otherwise
  // be read as part of the escape \x7f. The JSON case has a "format" member with a foreign value,
  // so having the member is not enough. The last case is one byte over the limit and is refused
  // for its size, since its content is not examined to decide whose it is.
  const Case cases[] = {
      {"a text file", "x\n", false, "is not a preference file of the game"},
      {"a text file a link points at", "x\n", true, "is not a preference file of the game"},
      {"another program's JSON", R"({"Coins": 5, "format": "theirs"})", false,
       "is not a preference file of the game"},
      {"binary",
       "\x7f"
       "ELF\x02\x01\x01",
       true, "is not a preference file of the game"},
      {"larger than a preference file may be", std::string(kMaxPreferenceFileBytes + 1, ' '), true,
       "more than the 4194304 it may hold, so it cannot be told to be a preference file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.Clear();
    fs::remove_all(path.parent_path());
    fs::remove_all(elsewhere);
    fs::create_directories(path.parent_path());
    fs::create_directories(elsewhere);
    // The victim is the file whose bytes must survive: the path itself, or the file in the other
    // folder that the path links to.
    const fs::path victim = c.throughALink ? elsewhere / "victim.txt" : path;
    WriteText(victim, c.bytes);
    if (c.throughALink)
      fs::create_symlink(victim, path);
    {
      FilePreferenceStore store(path, log, Settings());
      ASSERT_TRUE(store.OpenProblem());
      EXPECT_EQ(store.OpenProblem()->kind, PreferenceFileProblem::Kind::NotOurs);
      ASSERT_EQ(log.Lines().size(), 1u);
      EXPECT_NE(log.Lines()[0].find(c.reason), std::string::npos) << log.Lines()[0];
      EXPECT_NE(log.Lines()[0].find("left as it is"), std::string::npos) << log.Lines()[0];
      store.SetInt("Coins", 5);
      EXPECT_FALSE(store.Save());
    }
    EXPECT_EQ(ReadText(victim), c.bytes);
    const auto count = [](const fs::path& folder) {
      return std::distance(fs::directory_iterator(folder), fs::directory_iterator());
    };
    // The single entry is the file or the link itself. The folder of the link's target is counted
    // too, because a store that follows links could leave its lock or temporary there.
    EXPECT_EQ(count(path.parent_path()), 1) << "no lock, no copy, no temporary beside it";
    EXPECT_EQ(count(elsewhere), c.throughALink ? 1 : 0) << "nor beside what the link names";
    EXPECT_EQ(c.throughALink, fs::is_symlink(path));
  }
}

// A file that cannot be read cannot be told to be ours: it is refused, not moved.
TEST_F(FilePreferenceStoreTest, AnUnreadableFileIsLeftAsItIs) {
  // Permissions do not stop root from reading, so the file would open normally and the test would
  // fail for the wrong reason.
  if (::geteuid() == 0)
    GTEST_SKIP() << "root reads every file";
  fs::create_directories(path.parent_path());
  WriteText(path, R"({"format": "tavlon-preferences", "version": 1, "entries": {}})");
  fs::permissions(path, fs::perms::none);

  {
    FilePreferenceStore store(path, log, Settings());
    ASSERT_TRUE(store.OpenProblem());
    EXPECT_EQ(store.OpenProblem()->kind, PreferenceFileProblem::Kind::NotOurs);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("cannot be read: Permission denied"), std::string::npos);
  }
  // Read permission has to come back before the test can compare the bytes.
  fs::permissions(path, fs::perms::owner_all);
  EXPECT_EQ(ReadText(path), R"({"format": "tavlon-preferences", "version": 1, "entries": {}})");
  EXPECT_TRUE(MovedAside().empty());
}

// Run as root too: the folder is then a read-only mount, which stops root as the permissions
// stop a user.
TEST_F(FilePreferenceStoreTest, AFolderThatCannotBeWrittenIsSaidAtOnceAndNothingChanges) {
  fs::create_directories(path.parent_path());
  // In a writable folder a damaged file would be moved aside. Here the rename is impossible, so
  // the file must stay under its own name with its bytes intact.
  WriteText(path, kDamaged);
  {
    // Declared before the store, so it is destroyed after it: the destructor of the store, with
    // Coins still unsaved, also runs while the folder is read-only.
    testing_support::ReadOnlyFolder readOnly(path.parent_path());
    if (!readOnly.ok())
      GTEST_SKIP() << readOnly.why();
    FilePreferenceStore store(path, log, Settings());
    ASSERT_TRUE(store.OpenProblem());
    EXPECT_EQ(store.OpenProblem()->kind, PreferenceFileProblem::Kind::CannotWrite);
    ASSERT_EQ(log.Lines().size(), 1u);
    const std::string line = log.Lines()[0];
    // The reason depends on how the folder was closed: permissions give the first text, a
    // read-only mount gives the second.
    EXPECT_TRUE(line.find("cannot be written (Permission denied)") != std::string::npos ||
                line.find("cannot be written (Read-only file system)") != std::string::npos)
        << line;
    store.SetInt("Coins", 5);
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(store.GetInt("Coins"), 5);
  }
  EXPECT_EQ(ReadText(path), kDamaged);
  EXPECT_EQ(FilesBeside(), std::vector<fs::path>{path}) << "nothing was made beside it";
}

// Once a start that hung for ever: looking for a free name beside the file looped while the
// folder could not be searched.
TEST_F(FilePreferenceStoreTest, AFolderThatCannotBeSearchedEndsTheStartAtOnce) {
  if (::geteuid() == 0)
    GTEST_SKIP() << "root searches every folder";
  fs::create_directories(path.parent_path());
  WriteText(path, kDamaged);
  // Without the execute permission the names in the folder can be listed, but no file in it can be
  // opened, checked or renamed. A loop that takes every error as a name in use would never end
  // here.
  fs::permissions(path.parent_path(), fs::perms::owner_write | fs::perms::owner_read);
  {
    FilePreferenceStore store(path, log, Settings());
    ASSERT_TRUE(store.OpenProblem());
    EXPECT_FALSE(store.Save());
  }
  fs::permissions(path.parent_path(), fs::perms::owner_all);
  EXPECT_EQ(ReadText(path), kDamaged);
}

// Once a start that hung for ever: the aside name was too long for the file system, so every
// name looked "taken".
TEST_F(FilePreferenceStoreTest, ABadFileWithALongNameIsMovedAsideUnderAShorterName) {
  // File names are commonly limited to 255 bytes. With 240 letters and the 9 of ".corrupt-" only 6
  // are left for whatever makes the name unique, so the copy needs a shortened base name. The file
  // sits directly in the temporary folder, which already exists.
  path = folder.path() / std::string(240, 'p');
  const std::string garbage = R"({"format": "tavlon-preferences", garbage)";
  WriteText(path, garbage);
  FilePreferenceStore store(path, log, Settings());
  EXPECT_FALSE(store.OpenProblem());
  EXPECT_FALSE(fs::exists(path));
  std::vector<fs::path> aside;
  for (const fs::path& file : FilesBeside())
    if (file.filename().string().find(".corrupt-") != std::string::npos)
      aside.push_back(file);
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(ReadText(aside[0]), garbage);
  EXPECT_LE(aside[0].filename().string().size(), 255u);
  store.SetInt("Coins", 5);
  // Saving must cope with the long name as well, since its temporary file also needs a name that
  // fits.
  EXPECT_TRUE(store.Save());
}

// A link is followed: the file it names is read and replaced, and the link stays a link.
TEST_F(FilePreferenceStoreTest, ALinkToTheFileStaysALink) {
  const fs::path target = folder.path() / "elsewhere" / kPreferenceFileName;
  fs::create_directories(target.parent_path());
  fs::create_directories(path.parent_path());
  WriteText(target, R"({"format": "tavlon-preferences", "version": 1, "entries": {
      "Coins": {"int": 10}}})");
  fs::create_symlink(target, path);
  {
    FilePreferenceStore store(path, log, Settings());
    EXPECT_EQ(store.GetInt("Coins"), 10);
    // A rename onto the link's own path would replace the link with a plain file and leave the
    // target at 10. The save therefore has to replace the file that the link names.
    store.SetInt("Coins", 20);
    EXPECT_TRUE(store.Save());
  }
  EXPECT_TRUE(fs::is_symlink(path));
  EXPECT_EQ(FilePreferenceStore(path, log, Settings()).GetInt("Coins"), 20);
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(FilePreferenceStoreTest, OneBadEntryIsDroppedAndKeptAsideAndTheRestIsRead) {
  fs::create_directories(path.parent_path());
  // Two entries are bad in different ways: Stars has a known type with a wrong value, and future
  // has a type this build does not know. Neither may cost the player the two good entries around
  // them.
  WriteText(path, R"({"format": "tavlon-preferences", "version": 1, "entries": {
      "Coins": {"int": 1250}, "Stars": {"int": "many"}, "consent": {"text": "agreed"},
      "future": {"list": [1, 2]}}})");
  {
    FilePreferenceStore store(path, log, Settings());
    EXPECT_FALSE(store.OpenProblem());
    EXPECT_EQ(store.GetInt("Coins"), 1250);
    EXPECT_EQ(store.GetString("consent"), "agreed");
    EXPECT_FALSE(store.HasKey("Stars"));
    EXPECT_FALSE(store.HasKey("future"));
    // One line for each dropped entry, in the order of the file. Both are logged on opening,
    // before anything is saved.
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_NE(log.Lines()[0].find("entry \"Stars\": expected \"int\" to be an integer"),
              std::string::npos)
        << log.Lines()[0];
    EXPECT_NE(log.Lines()[1].find("entry \"future\""), std::string::npos) << log.Lines()[1];
    store.SetInt("Coins", 1300);
    EXPECT_TRUE(store.Save());
  }
  std::vector<fs::path> side;
  for (const fs::path& file : FilesBeside())
    if (file.filename().string().starts_with(std::string(kPreferenceFileName) + ".dropped-"))
      side.push_back(file);
  ASSERT_EQ(side.size(), 1u);
  EXPECT_NE(log.Lines()[0].find("kept in \"" + side[0].string() + "\""), std::string::npos);
  // The side file has the same format as the preference file, so the ordinary reader takes it and
  // drops the same two entries again. Their JSON comes back in compact form, without the spaces of
  // the original.
  const ParsedPreferences kept = ParsePreferences(ReadText(side[0]), kFormat);
  ASSERT_EQ(kept.dropped.size(), 2u);
  EXPECT_EQ(kept.dropped[0].key, "Stars");
  EXPECT_EQ(kept.dropped[0].json, R"({"int":"many"})");
  EXPECT_EQ(kept.dropped[1].json, R"({"list":[1,2]})");

  FilePreferenceStore reopened(path, log, Settings());
  EXPECT_EQ(reopened.GetInt("Coins"), 1300);
  EXPECT_EQ(reopened.Entries().size(), 2u);
}

// An older build must never destroy what a newer build saved.
TEST_F(FilePreferenceStoreTest, AFileOfANewerFormatIsLeftAsItIs) {
  fs::create_directories(path.parent_path());
  // The entry uses a type this build does not know. The version has to be judged first, otherwise
  // the entry would merely be dropped and the next save would lose it.
  const std::string newer =
      R"({"format": "tavlon-preferences", "version": 2, "entries": {"Coins": {"int64": 9}}})";
  WriteText(path, newer);
  {
    FilePreferenceStore store(path, log, Settings());
    ASSERT_TRUE(store.OpenProblem());
    EXPECT_EQ(store.OpenProblem()->kind, PreferenceFileProblem::Kind::NewerFormat);
    EXPECT_NE(store.OpenProblem()->message.find("newer version of the game"), std::string::npos);
    EXPECT_TRUE(store.Entries().empty());
    store.SetInt("Coins", 5);
    // Refusing to save is what protects the newer file; the pending value stays in memory and is
    // lost when the store closes.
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
    FilePreferenceStore first(path, log, Settings());
    first.SetInt("Coins", 100);
    ASSERT_TRUE(first.Save());
    {
      // The first store is still open and holds the lock. The second must neither show the 100 on
      // disk nor write its own 1, whether through Save or when its block ends.
      FilePreferenceStore second(path, log, Settings());
      ASSERT_TRUE(second.OpenProblem());
      EXPECT_EQ(second.OpenProblem()->kind, PreferenceFileProblem::Kind::InUse);
      EXPECT_NE(second.OpenProblem()->message.find("in use by another copy of the game"),
                std::string::npos);
      EXPECT_FALSE(second.HasKey("Coins"));
      second.SetInt("Coins", 1);
      EXPECT_FALSE(second.Save());
    }
    // Set after the second store has closed and saved only by the destructor, so the 150 read
    // below shows that the first store kept its hold on the file throughout.
    first.SetInt("Coins", 150);
  }
  FilePreferenceStore after(path, log, Settings());
  EXPECT_FALSE(after.OpenProblem());
  EXPECT_EQ(after.GetInt("Coins"), 150);
}

} // namespace
} // namespace engine

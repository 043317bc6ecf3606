// The game started as a player starts it, on preference files and event logs it must not
// harm: what it says, its exit status, and what is left on disk.
#ifdef TAVLON_APP_PATH

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/engine/prefs/temp_folder.hpp"
#include "tests/support/fifo_watch.hpp"
#include "tests/support/read_only_folder.hpp"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using engine::ReadText;
using engine::TempFolder;
using engine::WriteText;

struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

// Starts the game with `args` and waits for it; its output goes to files in `scratch`.
Outcome Start(const std::vector<std::string>& args, const fs::path& scratch) {
  std::vector<char*> argv;
  std::string program = TAVLON_APP_PATH;
  argv.push_back(program.data());
  std::vector<std::string> copies = args;
  for (std::string& a : copies)
    argv.push_back(a.data());
  argv.push_back(nullptr);
  const fs::path out = scratch / "stdout", err = scratch / "stderr";
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  Outcome run;
  if (posix_spawn(&pid, program.c_str(), &files, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    waitpid(pid, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  posix_spawn_file_actions_destroy(&files);
  run.out = ReadText(out);
  run.err = ReadText(err);
  return run;
}

Outcome Autoplay(const fs::path& prefs, const fs::path& scratch) {
  return Start({"--headless", "--autoplay", "--seed", "7", "--prefs", prefs.string()}, scratch);
}

int Lines(const std::string& text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

class HeadlessRun : public testing::Test {
protected:
  TempFolder scratch, data;
  fs::path prefs = data.path() / "preferences.json";
};

// Once a crash at every start: the nesting was copied recursively.
TEST_F(HeadlessRun, ADeeplyNestedFileIsMovedAsideAndTheGamePlays) {
  WriteText(prefs, R"({"format":"tavlon-preferences","version":1,"entries":{"a":)" +
                       std::string(150'000, '[') + std::string(150'000, ']') + "}}");
  const Outcome run = Autoplay(prefs, scratch.path());
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.err.find("nested more than 16 deep; moved it aside"), std::string::npos) << run.err;
  EXPECT_NE(run.out.find("coins=1050"), std::string::npos);
}

// Whatever stops the game from keeping its file is said in one line at the door, with what to
// do, and leaves everything as it was.
TEST_F(HeadlessRun, AFileItCannotKeepIsOneLineAndAnExitWithNothingChanged) {
  const std::string newer =
      R"({"format": "tavlon-preferences", "version": 2, "entries": {"Coins": {"int": 7}}})";
  WriteText(prefs, newer);
  Outcome run = Autoplay(prefs, scratch.path());
  EXPECT_EQ(run.status, 4);
  EXPECT_EQ(Lines(run.err), 1) << run.err;
  EXPECT_NE(run.err.find("saved by a newer version of the game"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("play it with the newer version"), std::string::npos) << run.err;
  EXPECT_TRUE(run.out.empty());
  EXPECT_EQ(ReadText(prefs), newer);

  // A second copy of the game: the first holds the lock.
  WriteText(prefs, R"({"format": "tavlon-preferences", "version": 1, "entries": {}})");
  const int held = ::open((prefs.string() + ".lock").c_str(), O_RDWR | O_CREAT, 0644);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  run = Autoplay(prefs, scratch.path());
  ::close(held);
  EXPECT_EQ(run.status, 4);
  EXPECT_EQ(Lines(run.err), 1) << run.err;
  EXPECT_NE(run.err.find("in use by another copy of the game"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("close the other copy"), std::string::npos) << run.err;
  EXPECT_EQ(ReadText(prefs), R"({"format": "tavlon-preferences", "version": 1, "entries": {}})");

  // A FIFO was once renamed away and replaced by a JSON file.
  fs::remove(prefs);
  ASSERT_EQ(::mkfifo(prefs.c_str(), 0600), 0);
  run = Autoplay(prefs, scratch.path());
  EXPECT_EQ(run.status, 4);
  EXPECT_EQ(Lines(run.err), 1) << run.err;
  EXPECT_NE(run.err.find("is a FIFO, device or socket"), std::string::npos) << run.err;
  EXPECT_EQ(fs::symlink_status(prefs).type(), fs::file_type::fifo);
}

// Run as root too: the folder is then a read-only mount, which stops root as the permissions
// stop a user.
TEST_F(HeadlessRun, AFolderItCannotWriteIsOneLineAndAnExit) {
  Outcome run;
  {
    testing_support::ReadOnlyFolder readOnly(data.path());
    if (!readOnly.ok())
      GTEST_SKIP() << readOnly.why();
    run = Autoplay(prefs, scratch.path());
  }
  EXPECT_EQ(run.status, 4);
  EXPECT_EQ(Lines(run.err), 1) << run.err;
  EXPECT_TRUE(run.err.find("cannot be written (Permission denied); make the folder writable") !=
                  std::string::npos ||
              run.err.find("cannot be written (Read-only file system); make the folder writable") !=
                  std::string::npos)
      << run.err;
  EXPECT_TRUE(fs::is_empty(data.path())) << "nothing was made there";
}

// A save that fails was once silent: the run exited 0 with a wallet that never reached the disk.
TEST_F(HeadlessRun, AFullDiskFailsTheRunAndSaysSo) {
  if (::geteuid() != 0)
    GTEST_SKIP() << "a small file system of its own needs root";
  const fs::path disk = scratch.path() / "disk";
  fs::create_directories(disk);
  if (::mount("tavlon-test", disk.c_str(), "tmpfs", 0, "size=12k") != 0)
    GTEST_SKIP() << "cannot mount a small file system here";
  WriteText(disk / "fill", std::string(8192, 'x'));
  const Outcome run = Autoplay(disk / "preferences.json", scratch.path());
  ::umount(disk.c_str());
  EXPECT_EQ(run.status, 4);
  EXPECT_NE(run.err.find("the progress above was not saved"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("No space left on device"), std::string::npos) << run.err;
  // The event log that could not be written is said once, without --verbose.
  EXPECT_EQ(Lines(run.err.substr(0, run.err.find("level(s) won"))), 1) << run.err;
  EXPECT_NE(run.err.find("analytics: event log"), std::string::npos) << run.err;
}

// The window's start went through the same opens: a FIFO where its event log goes held its main
// thread in open() for good. It is refused before any window opens.
TEST_F(HeadlessRun, TheWindowRefusesAFifoForItsEventLogBeforeItOpens) {
  const fs::path fifo = data.path() / "events.jsonl";
  if (!testing_support::MakeFifo(fifo))
    GTEST_SKIP() << "this file system has no FIFOs";
  Outcome run;
  EXPECT_TRUE(testing_support::ReturnsWithoutTheOtherEnd(fifo, [&] {
    run = Start({"--prefs", prefs.string()}, scratch.path());
  }));
  EXPECT_EQ(run.status, 4) << run.err;
  EXPECT_NE(run.err.find("is a FIFO, not a regular file"), std::string::npos) << run.err;
  EXPECT_EQ(fs::symlink_status(fifo).type(), fs::file_type::fifo);
  EXPECT_FALSE(fs::exists(prefs));
}

TEST_F(HeadlessRun, EventsOfSomethingThatIsNoEventLogIsAnError) {
  struct Case {
    const char* name;
    fs::path file;
    std::string bytes; // written when not empty
    const char* reason;
  };
  const Case cases[] = {
      {"folder", data.path(), "", "is a folder, not an event log"},
      {"not a log", data.path() / "notes.txt", "hello\nworld\n", "is not an event log"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.bytes.empty())
      WriteText(c.file, c.bytes);
    const Outcome run = Start({"events", "--file", c.file.string()}, scratch.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
    EXPECT_EQ(run.out.find("Events:"), std::string::npos) << run.out;
  }
}

} // namespace

#endif // TAVLON_APP_PATH

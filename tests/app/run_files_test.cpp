// The files a run reads and writes, met as a hostile machine leaves them: a link at the save
// path to a file that is not a save, a FIFO where the event log, the levels, a summary or the
// report go, another program's file where the event log goes, and a bot's run beside a
// player's own data.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_options.hpp"
#include "app/headless_run.hpp"
#include "app/simulate_command.hpp"
#include "tests/engine/prefs/temp_folder.hpp"
#include "tests/support/fifo_watch.hpp"
#include "tests/support/test_assets.hpp"

namespace {

namespace fs = std::filesystem;
using engine::ReadText;
using engine::TempFolder;
using engine::WriteText;
using testing_support::ReturnsWithoutTheOtherEnd;

// One environment variable set (or unset) for as long as it lives.
class ScopedEnv {
public:
  ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
    if (const char* old = std::getenv(name))
      old_ = old;
    if (value)
      ::setenv(name, value->c_str(), 1);
    else
      ::unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
  const char* name_;
  std::optional<std::string> old_;
};

struct Outcome {
  int code = -1;
  std::string out;
  std::string err;
};

Outcome Autoplay(const std::optional<fs::path>& prefs,
                 const fs::path& assets = testing_support::kAssetsDir) {
  app::AppOptions options;
  options.headless = options.autoplay = true;
  options.seed = 3;
  options.prefs = prefs;
  options.assets = assets;
  std::ostringstream out, err;
  Outcome r;
  r.code = app::RunHeadlessAutoplay(options, out, err);
  r.out = out.str();
  r.err = err.str();
  return r;
}

Outcome Simulate(const std::vector<std::string>& args) {
  std::vector<std::string_view> views(args.begin(), args.end());
  std::ostringstream out, err;
  Outcome r;
  r.code = app::RunSimulateCommand(views, out, err);
  r.out = out.str();
  r.err = err.str();
  return r;
}

std::size_t Lines(const std::string& text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

std::vector<std::string> NamesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class RunFiles : public testing::Test {
protected:
  RunFiles() {
    fs::create_directories(data);
    fs::create_directories(elsewhere);
    WriteText(folder.path() / "no-settings.json", "{}");
  }
  TempFolder folder;
  const fs::path data = folder.path() / "data";
  const fs::path elsewhere = folder.path() / "elsewhere";
  // No settings of the machine's own reach the runs here.
  ScopedEnv settings{"TAVLON_SETTINGS", (folder.path() / "no-settings.json").string()};
  ScopedEnv eventLog{"TAVLON_EVENT_LOG", std::nullopt};
  ScopedEnv dataHome{"XDG_DATA_HOME", (folder.path() / "player").string()};
};

// Once: the victim renamed "victim.txt.corrupt-<time>", the preference JSON written in its place
// and "victim.txt.lock" made beside it.
TEST_F(RunFiles, ALinkAtTheSavePathToAFileThatIsNotASaveIsRefusedAndLeftAlone) {
  WriteText(elsewhere / "victim.txt", "x\n");
  fs::create_symlink(elsewhere / "victim.txt", data / "p.json");
  const Outcome run = Autoplay(data / "p.json");
  EXPECT_EQ(run.code, 4);
  EXPECT_EQ(Lines(run.err), 1u) << run.err;
  EXPECT_NE(run.err.find("is not a preference file of the game"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("move it away, or pass --prefs PATH"), std::string::npos) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(ReadText(elsewhere / "victim.txt"), "x\n");
  EXPECT_EQ(NamesIn(elsewhere), std::vector<std::string>{"victim.txt"});
  EXPECT_EQ(NamesIn(data), std::vector<std::string>{"p.json"});
}

// Once the game hung in open() for good on a FIFO at its event log's path; another program's
// file there was appended to.
TEST_F(RunFiles, AnEventLogThatIsNotOursIsRefusedBeforeTheRunWithoutWaiting) {
  const fs::path fifo = data / "events.jsonl";
  if (!testing_support::MakeFifo(fifo))
    GTEST_SKIP() << "this file system has no FIFOs";
  const fs::path named = elsewhere / "named.jsonl";
  ASSERT_TRUE(testing_support::MakeFifo(named));
  struct Case {
    const char* name;
    std::optional<std::string> environment; // TAVLON_EVENT_LOG
    fs::path watched;
    const char* says;
  };
  const Case cases[] = {
      {"a FIFO beside --prefs", std::nullopt, fifo, "is a FIFO, not a regular file"},
      {"a FIFO named by TAVLON_EVENT_LOG", named.string(), named, "is a FIFO, not a regular file"},
      {"another program's file", (elsewhere / "notes.txt").string(), fifo,
       "is not an event log of the game"},
  };
  WriteText(elsewhere / "notes.txt", "my notes\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedEnv log("TAVLON_EVENT_LOG", c.environment);
    Outcome run;
    EXPECT_TRUE(ReturnsWithoutTheOtherEnd(c.watched, [&] { run = Autoplay(data / "p.json"); }));
    EXPECT_EQ(run.code, 4);
    EXPECT_EQ(Lines(run.err), 1u) << run.err;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("TAVLON_EVENT_LOG"), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(data / "p.json")) << "nothing was saved";
  }
  EXPECT_EQ(fs::symlink_status(fifo).type(), fs::file_type::fifo);
  EXPECT_EQ(ReadText(elsewhere / "notes.txt"), "my notes\n");
}

// Once they hung the run for good: a FIFO as the levels of --assets, given to simulate --levels
// or --merge, named as the settings file; and simulate --report replaced a FIFO with the page.
TEST_F(RunFiles, AFifoWhereAFileIsReadOrWrittenIsRefusedAtOnce) {
  const fs::path assets = folder.path() / "assets";
  fs::create_directories(assets);
  fs::copy_file(fs::path(testing_support::kAssetsDir) / "tuning.json", assets / "tuning.json");
  const fs::path fifo = assets / "levels.json";
  if (!testing_support::MakeFifo(fifo))
    GTEST_SKIP() << "this file system has no FIFOs";
  struct Case {
    const char* name;
    std::function<Outcome()> run;
    int code;
    const char* says;
  };
  const std::string kAssets = testing_support::kAssetsDir;
  const Case cases[] = {
      {"levels.json under --assets", [&] { return Autoplay(data / "p.json", assets); }, 1,
       "cannot open the file: it is a FIFO, not a regular file"},
      {"simulate --levels",
       [&] {
         return Simulate({"--assets", kAssets, "--levels", fifo.string(), "--runs", "1"});
       },
       1, "cannot open the file: it is a FIFO, not a regular file"},
      {"simulate --merge",
       [&] {
         return Simulate({"--merge", fifo.string()});
       },
       1, "is a FIFO, not a regular file"},
      {"simulate --report",
       [&] {
         return Simulate({"--assets", kAssets, "--runs", "1", "--report", fifo.string()});
       },
       4, "is a FIFO, not a regular file; it is left as it is"},
      {"TAVLON_SETTINGS",
       [&] {
         ScopedEnv settings("TAVLON_SETTINGS", fifo.string());
         return Autoplay(data / "p.json");
       },
       1, "is a FIFO, not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Outcome run;
    EXPECT_TRUE(ReturnsWithoutTheOtherEnd(fifo, [&] { run = c.run(); }));
    EXPECT_EQ(run.code, c.code) << run.err;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    EXPECT_EQ(fs::symlink_status(fifo).type(), fs::file_type::fifo);
  }
}

// Once a bot's run without --prefs played on a temporary preference file but appended its
// events to the player's own event log, where `tavlon events` summed them as the player's play.
TEST_F(RunFiles, ARunsEventLogGoesWithItsPreferenceFile) {
  const Outcome throwaway = Autoplay(std::nullopt);
  ASSERT_EQ(throwaway.code, 0) << throwaway.err;
  EXPECT_FALSE(fs::exists(folder.path() / "player")) << "the player's data folder is untouched";

  const Outcome named = Autoplay(data / "p.json");
  ASSERT_EQ(named.code, 0) << named.err;
  EXPECT_EQ(NamesIn(data), (std::vector<std::string>{"events.jsonl", "p.json", "p.json.lock"}));
  EXPECT_NE(ReadText(data / "events.jsonl").find("\"Level_1_Started\""), std::string::npos);
  EXPECT_FALSE(fs::exists(folder.path() / "player"));

  // Told where: TAVLON_EVENT_LOG.
  ScopedEnv log("TAVLON_EVENT_LOG", (elsewhere / "told.jsonl").string());
  ASSERT_EQ(Autoplay(std::nullopt).code, 0);
  EXPECT_NE(ReadText(elsewhere / "told.jsonl").find("\"Level_1_Started\""), std::string::npos);
}

// The crash test's receipts: a "saving" line with the file's bytes before each save and a
// "saved" line after it, so whoever kills the game knows what it had acknowledged.
TEST_F(RunFiles, SaveReceiptsNameEverySaveAndItsEnd) {
  app::AppOptions options;
  options.headless = options.autoplay = true;
  options.seed = 3;
  options.prefs = data / "p.json";
  options.assets = testing_support::kAssetsDir;
  options.saveReceipts = data / "receipts";
  std::ostringstream out, err;
  ASSERT_EQ(app::RunHeadlessAutoplay(options, out, err), 0) << err.str();
  std::istringstream lines(ReadText(data / "receipts"));
  std::string line, last;
  int saves = 0;
  bool open = false;
  while (std::getline(lines, line)) {
    if (line.rfind("saving ", 0) == 0) {
      EXPECT_FALSE(open) << "a save began before the one before it ended";
      last = line.substr(7);
      open = true;
      ++saves;
    } else {
      EXPECT_EQ(line, "saved");
      EXPECT_TRUE(open);
      open = false;
    }
  }
  EXPECT_FALSE(open);
  EXPECT_GE(saves, 5) << "the settings, the consent, each level won";
  std::string file = ReadText(data / "p.json");
  std::replace(file.begin(), file.end(), '\n', ' ');
  EXPECT_EQ(last, file) << "the last receipt holds the file's bytes";

  const fs::path fifo = data / "fifo";
  if (!testing_support::MakeFifo(fifo))
    return;
  options.saveReceipts = fifo;
  std::ostringstream out2, err2;
  EXPECT_TRUE(ReturnsWithoutTheOtherEnd(
      fifo, [&] { EXPECT_EQ(app::RunHeadlessAutoplay(options, out2, err2), 4); }));
  EXPECT_NE(err2.str().find("--save-receipts"), std::string::npos) << err2.str();
  EXPECT_NE(err2.str().find("is a FIFO, not a regular file"), std::string::npos) << err2.str();
}

} // namespace

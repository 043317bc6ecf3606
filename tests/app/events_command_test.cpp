/*
 * Runs the events command in-process and checks its exit code, its report and its error text. Logs
 * are written through the real EventLog into temporary folders, then read back by the command, so
 * the tests also cover the agreement between writer and reader. Each call passes its own
 * environment lookup, which keeps the developer's variables and real event log out of the results.
 */
#include "app/events_command.hpp"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "services/analytics/event_log.hpp"
#include "tests/services/analytics/test_support.hpp"

namespace {

using services::testing::Env;
using services::testing::TempFolder;

// Writes one level start and one ad request. The log is local, so it is gone before the command
// opens the file. A second call on the same path adds to the file, which the count of 4 events
// below relies on.
void WriteLevelStart(const std::filesystem::path& file) {
  services::EventLogSettings settings;
  settings.path = file;
  services::EventLog log(settings);
  log.Write(services::ProgressionEvent{services::ProgressionStatus::Start, "Tavlon", "Episode1",
                                       "Level2", 0});
  log.Write(services::AdEvent{services::AdAction::Request, services::AdType::RewardedVideo,
                              "applovin", "rad_Requested"});
}

struct Outcome {
  int code = 0;
  std::string out;
  std::string err;
};

// The arguments are views, so the strings behind them must outlive the call. The default
// environment is empty: no data folder and no log path.
Outcome Events(std::vector<std::string_view> args, services::EnvironmentLookup env = Env({})) {
  std::ostringstream out;
  std::ostringstream err;
  Outcome r;
  r.code = app::RunEventsCommand(args, env, out, err);
  r.out = out.str();
  r.err = err.str();
  return r;
}

TEST(EventsCommand, SummarisesTheNamedFile) {
  TempFolder folder;
  const auto file = folder.path / "e.jsonl";
  WriteLevelStart(file);
  const std::string path = file.string();
  const std::string joined = "--file=" + path;
  // Both spellings of the option must give the same report. The views point into path and joined,
  // which is why those are named variables and not temporaries.
  const std::vector<std::vector<std::string_view>> forms = {{"--file", path}, {joined}};
  for (const auto& args : forms) {
    const Outcome r = Events(args);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("Events: 2"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Level2: started 1, completed 0, failed 0"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Advertisements: requests 1"), std::string::npos) << r.out;
  }
}

TEST(EventsCommand, WithoutAFileReadsTheLogTheSettingsName) {
  TempFolder folder;
  WriteLevelStart(folder.path / "tavlon" / "events.jsonl");
  const Outcome fromDataFolder = Events({}, Env({{"XDG_DATA_HOME", folder.path.string()}}));
  EXPECT_EQ(fromDataFolder.code, 0) << fromDataFolder.err;
  EXPECT_NE(fromDataFolder.out.find("Events: 2"), std::string::npos);

  const auto elsewhere = folder.path / "elsewhere.jsonl";
  WriteLevelStart(elsewhere);
  WriteLevelStart(elsewhere);
  // With no data folder in this environment, the log can be found only through the variable. Two
  // writes of two events make 4, which tells this log from the 2 events of the first one.
  const Outcome fromVariable = Events({}, Env({{"TAVLON_EVENT_LOG", elsewhere.string()}}));
  EXPECT_EQ(fromVariable.code, 0) << fromVariable.err;
  EXPECT_NE(fromVariable.out.find("Events: 4"), std::string::npos);
}

TEST(EventsCommand, ExplainsWhatIsWrong) {
  TempFolder folder;
  struct Case {
    std::vector<std::string_view> args;
    services::EnvironmentLookup env;
    int code;
    const char* message;
  };
  const std::string missing = (folder.path / "none.jsonl").string();
  // Code 2 marks a malformed command line, code 1 a well-formed one that leads to no readable log.
  const std::vector<Case> cases = {
      {{"--file"}, Env({}), 2, "--file needs the path"},
      {{"--file="}, Env({}), 2, "--file needs the path"},
      {{"--files", "x"}, Env({}), 2, "unknown argument \"--files\""},
      {{"--file", "a", "--file", "b"}, Env({}), 2, "--file given twice"},
      {{}, Env({}), 1, "no user data folder"},
      {{}, Env({{"TAVLON_EVENT_LOG", "memory"}}), 1, "keep events in memory only"},
      {{"--file", missing}, Env({}), 1, "tavlon events: "},
  };
  for (const Case& c : cases) {
    const Outcome r = Events(c.args, c.env);
    EXPECT_EQ(r.code, c.code) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    // Errors go to err alone, so output piped elsewhere gets no partial report.
    EXPECT_TRUE(r.out.empty()) << r.out;
  }
}

} // namespace

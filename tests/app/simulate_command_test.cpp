// `tavlon simulate` as a designer runs it: the command line, edited levels, and shards of a run
// written as JSON files and merged with one command.
#include "app/simulate_command.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/headless_run.hpp"
#include "engine/log/log.hpp"
#include "game/content/level_content.hpp"
#include "services/service_settings.hpp"
#include "tests/engine/prefs/temp_folder.hpp"
#include "tests/support/test_assets.hpp"

namespace {

struct Outcome {
  int code = 0;
  std::string out;
  std::string err;
};

Outcome Simulate(std::vector<std::string> args) {
  std::vector<std::string_view> views(args.begin(), args.end());
  std::ostringstream out, err;
  Outcome r;
  r.code = app::RunSimulateCommand(views, out, err);
  r.out = out.str();
  r.err = err.str();
  return r;
}

std::string Read(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void Write(const std::filesystem::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

const std::string kAssets = testing_support::kAssetsDir;

TEST(SimulateCommand, RefusesABadCommandLineSayingWhatIsWrong) {
  struct Case {
    std::vector<std::string> args;
    const char* says;
  };
  const Case cases[] = {
      {{"--runs", "0"}, "--runs takes a number of games of 1 or more"},
      {{"--runs"}, "--runs needs a number of games"},
      {{"--seeds", "9-3"}, "the last seed is below the first"},
      {{"--seeds", "abc"}, "--seeds takes a range of seeds A-B"},
      {{"--seeds", "1-5", "--runs", "5"}, "leave out --runs"},
      {{"--shard", "3/3"}, "parts are numbered 0 to 2"},
      {{"--shard", "1/0"}, "--shard takes I/N"},
      {{"--threads", "0"}, "--threads takes a number from 1"},
      {{"--reroll", "sometimes"}, "--reroll takes on, off or a chance"},
      {{"--reroll", "1.5"}, "a chance from 0 to 1"},
      {{"--energy", "coins"}, "--energy takes stars"},
      {{"--ads", "sometimes"}, "--ads takes fill"},
      {{"--ads"}, "--ads needs fill, none, display or offline"},
      {{"--chaos", "--energy", "ads"}, "the chaos player plays its own way"},
      {{"--merge"}, "--merge needs the JSON files"},
      {{"--merge", "a.json", "--runs", "4"}, "--merge adds up finished simulations"},
      {{"--first-seed", "18446744073709551615", "--runs", "2"}, "past the largest seed"},
      {{"--fast"}, "unknown argument"},
  };
  for (const Case& c : cases) {
    const Outcome r = Simulate(c.args);
    EXPECT_EQ(r.code, 2) << c.says;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("usage: tavlon simulate"), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty()) << c.says;
  }
}

TEST(SimulateCommand, EditedLevelsGetTheLoadersErrorAndPlayNothing) {
  engine::TempFolder folder;
  const auto noKey = folder.path() / "no_key.json";
  Write(noKey, R"({"levels": [{"name": "A", "tiles": [{"kind": "START_TILE"},
      {"kind": "CLUE", "clue": "x"}, {"kind": "EXITDOOR"}]}]})");
  const auto notJson = folder.path() / "broken.json";
  Write(notJson, "{\"levels\": [");
  struct Case {
    std::filesystem::path file;
    const char* says;
  };
  for (const Case& c : {Case{noKey, "KEY"}, Case{notJson, "broken.json:1:13: not valid JSON"},
                        Case{folder.path() / "missing.json", "cannot open"}}) {
    const auto report = folder.path() / "r.html";
    const Outcome r = Simulate({"--assets", kAssets, "--levels", c.file.string(), "--runs", "1",
                                "--report", report.string()});
    EXPECT_EQ(r.code, 1) << r.err;
    EXPECT_NE(r.err.find("the levels cannot be used: " + c.file.string()), std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty());
    EXPECT_FALSE(std::filesystem::exists(report)) << "nothing is written for content not played";
  }
}

TEST(SimulateCommand, ShardFilesMergeIntoWhatOneRunPrints) {
  engine::TempFolder folder;
  // Edited levels: the shipped file with a level renamed, tried before it ships.
  std::string levels = Read(kAssets + "/levels.json");
  const size_t name = levels.find("\"Meadow\"");
  ASSERT_NE(name, std::string::npos);
  levels.replace(name, 8, "\"Spring meadow\"");
  const auto edited = folder.path() / "edited.json";
  Write(edited, levels);
  const std::vector<std::string> play = {"--assets",      kAssets,     "--levels",
                                         edited.string(), "--threads", "3"};
  auto with = [&play](std::vector<std::string> more) {
    more.insert(more.begin(), play.begin(), play.end());
    return more;
  };

  const auto wholeReport = folder.path() / "whole.html";
  const Outcome whole =
      Simulate(with({"--seeds", "5-11", "--json", "--report", wholeReport.string()}));
  ASSERT_EQ(whole.code, 0) << whole.err;
  EXPECT_NE(whole.out.find("\"Spring meadow\""), std::string::npos);
  EXPECT_NE(whole.out.find(edited.string()), std::string::npos) << "the JSON names its levels";

  std::vector<std::string> merge = {"--merge"};
  for (int i = 0; i < 3; ++i) {
    const Outcome part =
        Simulate(with({"--seeds", "5-11", "--shard", std::to_string(i) + "/3", "--json"}));
    ASSERT_EQ(part.code, 0) << part.err;
    const auto file = folder.path() / ("part-" + std::to_string(i) + ".json");
    Write(file, part.out);
    merge.push_back(file.string());
  }
  const auto mergedReport = folder.path() / "merged.html";
  std::vector<std::string> mergeJson = merge;
  mergeJson.insert(mergeJson.end(), {"--json", "--report", mergedReport.string()});
  const Outcome merged = Simulate(mergeJson);
  ASSERT_EQ(merged.code, 0) << merged.err;
  EXPECT_EQ(merged.out, whole.out);
  EXPECT_EQ(Read(mergedReport), Read(wholeReport));
  EXPECT_NE(Read(mergedReport).find("<svg id=\"win-rate\""), std::string::npos);

  // The table too, and a file merged twice is refused.
  const Outcome table = Simulate(merge);
  EXPECT_EQ(table.code, 0) << table.err;
  EXPECT_NE(table.out.find("7 games (7 completed, 0 failed)"), std::string::npos) << table.out;
  merge.push_back(merge[1]);
  const Outcome twice = Simulate(merge);
  EXPECT_EQ(twice.code, 1);
  EXPECT_NE(twice.err.find("overlap"), std::string::npos) << twice.err;
  EXPECT_TRUE(twice.out.empty());
}

// A changed economy is tried by editing a copy of the tuning alone: the run plays it, and its
// summary is never merged with one of the shipped economy.
TEST(SimulateCommand, AnEditedTuningPlaysItsOwnEconomy) {
  engine::TempFolder folder;
  std::string tuning = Read(kAssets + "/tuning.json");
  const std::string package = R"({"stars": 3, "price": 100})";
  const size_t at = tuning.find(package);
  ASSERT_NE(at, std::string::npos);
  tuning.replace(at, package.size(), R"({"stars": 3, "price": 120})");
  const auto edited = folder.path() / "tuning.json";
  Write(edited, tuning);

  const Outcome shipped = Simulate({"--assets", kAssets, "--seeds", "1-1", "--json"});
  const Outcome changed =
      Simulate({"--assets", kAssets, "--tuning", edited.string(), "--seeds", "2-2", "--json"});
  ASSERT_EQ(shipped.code, 0) << shipped.err;
  ASSERT_EQ(changed.code, 0) << changed.err;
  const auto a = folder.path() / "a.json";
  const auto b = folder.path() / "b.json";
  Write(a, shipped.out);
  Write(b, changed.out);
  const Outcome merged = Simulate({"--merge", a.string(), b.string()});
  EXPECT_EQ(merged.code, 1);
  EXPECT_NE(merged.err.find("played on other levels (content"), std::string::npos) << merged.err;

  // A tuning that cannot be used is named with its fault, and nothing is played.
  Write(edited, tuning.replace(tuning.find(R"("price": 120)"), 12, R"("price": -1)"));
  const Outcome refused =
      Simulate({"--assets", kAssets, "--tuning", edited.string(), "--runs", "1"});
  EXPECT_EQ(refused.code, 1);
  EXPECT_NE(refused.err.find("the tuning cannot be used: " + edited.string() +
                             ": economy.starPackages[1].price"),
            std::string::npos)
      << refused.err;
  EXPECT_TRUE(refused.out.empty());
}

} // namespace

namespace {

TEST(SimulateCommand, ASimulatedSeedPlaysTheGameTheHeadlessRunPlays) {
  engine::TempFolder folder;
  app::AppOptions options;
  options.headless = options.autoplay = options.json = true;
  options.seed = 9;
  options.prefs = folder.path() / "p.json";
  options.assets = kAssets;
  std::ostringstream out, err;
  ASSERT_EQ(app::RunHeadlessAutoplay(options, out, err), 0) << err.str();
  std::vector<std::string> headless;
  std::istringstream lines(out.str());
  for (std::string line; std::getline(lines, line);)
    headless.push_back(line);
  ASSERT_FALSE(headless.empty());
  headless.pop_back(); // the wallet

  auto content = game::LoadContent(kAssets);
  ASSERT_TRUE(content.ok());
  engine::Log log;
  log.SetEchoToStderr(false);
  game::SimulationSetup setup;
  setup.content = &content.value();
  setup.services = services::LoadServiceSettings().settings;
  setup.frontEnd = game::FrontEndSettingsFrom(content.value().tuning, log);
  std::vector<std::string> simulated;
  const game::GameRecord record =
      game::PlaySimulatedGame(setup, 9, [&simulated](const game::TranscriptEvent& e) {
        simulated.push_back(FormatJson(e));
      });
  EXPECT_TRUE(record.completed) << record.failure;
  EXPECT_EQ(simulated, headless);
}

} // namespace

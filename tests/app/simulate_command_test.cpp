// `tavlon simulate` as a designer runs it: the command line, edited levels, and shards of a run
// written as JSON files and merged with one command.
#include "app/simulate_command.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/headless_run.hpp"
#include "engine/log/log.hpp"
#include "game/content/level_content.hpp"
#include "services/service_settings.hpp"
#include "tests/engine/prefs/temp_folder.hpp"
#include "tests/support/test_assets.hpp"

namespace {

// What one command left behind. The tests below expect code 0 for success, 2 for a command line
// that is refused, and 1 for a well-formed command whose files cannot be used.
struct Outcome {
  int code = 0;
  std::string out;
  std::string err;
};

// Runs the command in this process, with the arguments that follow the program and subcommand
// names. The views point into args, which is taken by value and so outlives the call.
Outcome Simulate(std::vector<std::string> args) {
  std::vector<std::string_view> views(args.begin(), args.end());
  std::ostringstream out, err;
  Outcome r;
  r.code = app::RunSimulateCommand(views, out, err);
  r.out = out.str();
  r.err = err.str();
  return r;
}

// Binary mode keeps line endings as they are, so two files can be compared byte for byte. A file
// that cannot be opened reads as an empty string.
std::string Read(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces whatever the file held. The stream is a temporary, so it is flushed and closed when the
// statement ends, before a following command opens the file.
void Write(const std::filesystem::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

const std::string kAssets = testing_support::kAssetsDir;

TEST(SimulateCommand, RefusesABadCommandLineSayingWhatIsWrong) {
  struct Case {
    std::vector<std::string> args;
    const char* says;
  };
  // Some limits the rows pin down: shards count from zero, so 3/3 is one past the last, and
  // 18446744073709551615 is the largest 64-bit seed, so a first game fits but a second would
  // overflow. An option that would change how games are played is refused beside finished
  // summaries, instead of being ignored.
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
      {{"--ads", "fill,none,fill"}, "names \"fill\" twice"},
      {{"--ads", "fill,nothing"}, "or several of them separated by commas"},
      {{"--ads", "fill,"}, "--ads takes fill"},
      {{"--compare", "a.json"}, "--compare needs two or more files"},
      {{"--compare", "a.json", "b.json", "--merge", "c.json"}, "one at a time"},
      {{"--compare", "a.json", "b.json", "--ads", "fill,none"}, "under one ad condition"},
      {{"--compare", "a.json", "b.json", "--shard", "0/2"}, "a compared run is played whole"},
      {{"--ads", "fill,none", "--shard", "1/4"}, "a compared run is played whole"},
      {{"--compare", "a.json", "b.json", "--tuning", "c.json"}, "leave out --tuning"},
      {{"--fast"}, "unknown argument"},
  };
  for (const Case& c : cases) {
    const Outcome r = Simulate(c.args);
    EXPECT_EQ(r.code, 2) << c.says;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("usage: tavlon simulate"), std::string::npos) << r.err;
    // A refusal leaves standard output empty, so a caller that redirects it to a file never
    // mistakes an error for a result.
    EXPECT_TRUE(r.out.empty()) << c.says;
  }
}

TEST(SimulateCommand, EditedLevelsGetTheLoadersErrorAndPlayNothing) {
  engine::TempFolder folder;
  // Valid JSON with a start, a clue and an exit but no key tile, so it gets past the JSON parser
  // and fails on the level's content.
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
  // Plays seeds 5 to 11 once whole and once as three shards, then merges the shard files and
  // expects the same bytes as the whole run, in both the JSON and the HTML report.
  engine::TempFolder folder;
  // Edited levels: the shipped file with a level renamed, tried before it ships.
  std::string levels = Read(kAssets + "/levels.json");
  const size_t name = levels.find("\"Meadow\"");
  ASSERT_NE(name, std::string::npos);
  // The 8 characters replaced are the six letters of the name and its two quotes; keeping the
  // quotes in the search avoids matching the word inside a longer string.
  levels.replace(name, 8, "\"Spring meadow\"");
  const auto edited = folder.path() / "edited.json";
  Write(edited, levels);
  const std::vector<std::string> play = {"--assets",      kAssets,     "--levels",
                                         edited.string(), "--threads", "3"};
  // Puts the shared arguments in front of a run's own ones, so the whole run and every shard play
  // the same levels with the same thread count.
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
  // Seven seeds do not divide evenly by three, so the shards differ in size and the merge cannot
  // rely on equal parts.
  for (int i = 0; i < 3; ++i) {
    const Outcome part =
        Simulate(with({"--seeds", "5-11", "--shard", std::to_string(i) + "/3", "--json"}));
    ASSERT_EQ(part.code, 0) << part.err;
    const auto file = folder.path() / ("part-" + std::to_string(i) + ".json");
    Write(file, part.out);
    merge.push_back(file.string());
  }
  const auto mergedReport = folder.path() / "merged.html";
  // A copy, so that merge itself stays free of --json and can be used again below for the printed
  // table.
  std::vector<std::string> mergeJson = merge;
  mergeJson.insert(mergeJson.end(), {"--json", "--report", mergedReport.string()});
  const Outcome merged = Simulate(mergeJson);
  ASSERT_EQ(merged.code, 0) << merged.err;
  // The merge is given neither the levels file nor the seeds, so all that the whole run prints
  // about them has to come from the shard files. Adding anything that varies between runs to the
  // JSON, such as a duration, would break this equality.
  EXPECT_EQ(merged.out, whole.out);
  EXPECT_EQ(Read(mergedReport), Read(wholeReport));
  EXPECT_NE(Read(mergedReport).find("<svg id=\"win-rate\""), std::string::npos);

  // The table too, and a file merged twice is refused.
  const Outcome table = Simulate(merge);
  EXPECT_EQ(table.code, 0) << table.err;
  EXPECT_NE(table.out.find("7 games (7 completed, 0 failed)"), std::string::npos) << table.out;
  // Element 0 is the --merge option itself, so element 1 is the first shard file, whose seeds are
  // now present twice.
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
  // The search is for exact text, spacing included, so reformatting the shipped tuning file stops
  // the test at the assertion below instead of letting it play an unedited copy.
  const size_t at = tuning.find(package);
  ASSERT_NE(at, std::string::npos);
  tuning.replace(at, package.size(), R"({"stars": 3, "price": 120})");
  const auto edited = folder.path() / "tuning.json";
  Write(edited, tuning);

  // The two runs use different seeds, 1 and 2, so the merge further down cannot be refused for
  // overlapping seeds and the changed content is the only reason left.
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
  // The file now holds a price of -1, written over the 120 of the earlier edit. The path in the
  // expected message counts packages from zero, so starPackages[1] is the second one.
  const Outcome refused =
      Simulate({"--assets", kAssets, "--tuning", edited.string(), "--runs", "1"});
  EXPECT_EQ(refused.code, 1);
  EXPECT_NE(refused.err.find("the tuning cannot be used: " + edited.string() +
                             ": economy.starPackages[1].price"),
            std::string::npos)
      << refused.err;
  EXPECT_TRUE(refused.out.empty());
}

// Every difference of a comparison's JSON, as "level key": the verdict and the difference.
std::map<std::string, std::pair<std::string, double>> Differences(const std::string& json) {
  // Keys look like "2 ads_watched", so one level and measure can be looked up directly. Each value
  // pairs the verdict with the signed difference, later run minus baseline.
  std::map<std::string, std::pair<std::string, double>> found;
  const nlohmann::json parsed = nlohmann::json::parse(json);
  for (const auto& section : parsed["sections"]) {
    for (const auto& m : section["measures"]) {
      // Entry 1 belongs to the second run, so this helper suits comparisons of two runs and
      // ignores a third. A null entry carries no difference and is left out, so a missing key
      // means nothing was there to compare, not that the difference was zero.
      const auto& d = m["differences"][1];
      if (!d.is_null())
        found[std::to_string(section["level"].get<int>()) + " " + m["key"].get<std::string>()] = {
            d["verdict"].get<std::string>(), d["difference"].get<double>()};
    }
  }
  return found;
}

// A designer's question: does a cheaper refill change how players pay? The same tuning twice
// shows nothing; the cheaper one shows stars paid instead of ads watched; and the summaries
// of the two, compared later, say the same as the tunings played side by side.
TEST(SimulateCommand, ComparedTuningsDifferOnlyWhereThePriceDoes) {
  engine::TempFolder folder;
  const std::string shipped = kAssets + "/tuning.json";
  std::string tuning = Read(shipped);
  const auto same = folder.path() / "same.json";
  Write(same, tuning);
  const std::string step = R"("energyStarPriceStep": 5)";
  ASSERT_NE(tuning.find(step), std::string::npos);
  const auto cheap = folder.path() / "cheap.json";
  // The replacement edits tuning in place and hands the same string to Write, so from here on
  // tuning holds the cheap version; the unchanged copy had to be written before it.
  Write(cheap, tuning.replace(tuning.find(step), step.size(), R"("energyStarPriceStep": 1)"));
  const std::vector<std::string> seeds = {"--assets", kAssets, "--seeds", "1-24"};
  // The shared arguments go last here, which still leaves the files directly after --compare,
  // where the command looks for them.
  auto with = [&seeds](std::vector<std::string> more) {
    more.insert(more.end(), seeds.begin(), seeds.end());
    return more;
  };

  const Outcome twice = Simulate(with({"--compare", shipped, same.string(), "--json"}));
  ASSERT_EQ(twice.code, 0) << twice.err;
  const auto none = Differences(twice.out);
  // Without this check an empty map would pass the loop below without testing anything.
  ASSERT_FALSE(none.empty());
  for (const auto& [what, d] : none) {
    EXPECT_NE(d.first, "real") << what;
    // Exact equality of doubles is sound here, because both sides are computed from identical
    // games and no rounding can differ.
    EXPECT_EQ(d.second, 0.0) << what << ": the same games";
  }

  const auto report = folder.path() / "compare.html";
  const Outcome changed =
      Simulate(with({"--compare", shipped, cheap.string(), "--json", "--report", report.string()}));
  ASSERT_EQ(changed.code, 0) << changed.err;
  bool morePaid = false, fewerAds = false;
  // Differences that are not marked real are skipped, as they may be chance. It is enough that one
  // level shows more stars spent and one shows fewer ads watched; the two need not be the same
  // level.
  for (const auto& [what, d] : Differences(changed.out)) {
    if (d.first != "real")
      continue;
    // The leading space makes the suffix match the whole key: "3 stars_spent" matches, but a
    // longer key that merely ends in the same words would not.
    morePaid = morePaid || (what.ends_with(" stars_spent") && d.second > 0);
    fewerAds = fewerAds || (what.ends_with(" ads_watched") && d.second < 0);
    EXPECT_EQ(what.find("coins_earned"), std::string::npos) << what << ": rewards did not change";
  }
  EXPECT_TRUE(morePaid) << changed.out;
  EXPECT_TRUE(fewerAds) << changed.out;
  EXPECT_NE(Read(report).find("<ul id=\"real-changes\">"), std::string::npos);
  EXPECT_NE(changed.err.find("tavlon simulate: B: 24 games in"), std::string::npos) << changed.err;

  const auto a = folder.path() / "a.json", b = folder.path() / "b.json";
  // Run A takes its tuning from the assets folder, which is the same file the comparison above
  // named as its baseline.
  const Outcome playedA = Simulate(with({"--json"}));
  const Outcome playedB = Simulate(with({"--tuning", cheap.string(), "--json"}));
  ASSERT_EQ(playedA.code, 0) << playedA.err;
  ASSERT_EQ(playedB.code, 0) << playedB.err;
  Write(a, playedA.out);
  Write(b, playedB.out);
  // The files hold finished summaries, not tunings, so no games are played and no seeds are
  // passed. Only the sections are held equal to the earlier comparison, since the two were made
  // from different input files.
  const Outcome later = Simulate({"--compare", a.string(), b.string(), "--json"});
  ASSERT_EQ(later.code, 0) << later.err;
  EXPECT_EQ(nlohmann::json::parse(later.out)["sections"],
            nlohmann::json::parse(changed.out)["sections"]);

  // Summaries are compared as they were played, and not beside a tuning.
  const Outcome replay = Simulate({"--compare", a.string(), b.string(), "--runs", "5"});
  EXPECT_EQ(replay.code, 2);
  EXPECT_NE(replay.err.find("takes only --json and --report"), std::string::npos) << replay.err;
  // One summary and one tuning: each is usable alone, so the fault lies in the command line and
  // the code is 2, not 1.
  const Outcome mixed = Simulate({"--compare", a.string(), cheap.string()});
  EXPECT_EQ(mixed.code, 2);
  EXPECT_NE(mixed.err.find("all of one kind"), std::string::npos) << mixed.err;
  EXPECT_TRUE(mixed.out.empty());
  // Half of a JSON object can never parse, as its closing brace is gone. The command line is right
  // this time, so the code is 1 and the message names the file.
  Write(b, playedB.out.substr(0, playedB.out.size() / 2));
  const Outcome cut = Simulate({"--compare", a.string(), b.string()});
  EXPECT_EQ(cut.code, 1);
  EXPECT_NE(cut.err.find("b.json"), std::string::npos) << cut.err;
}

// No fill costs a player the ads' rewards: the same seeds played under each condition, the
// first the baseline.
TEST(SimulateCommand, AdConditionsPlayTheSameSeedsAndShowWhatEachCosts) {
  const Outcome r =
      Simulate({"--assets", kAssets, "--seeds", "1-12", "--ads", "fill,none", "--json"});
  ASSERT_EQ(r.code, 0) << r.err;
  const auto json = nlohmann::json::parse(r.out);
  ASSERT_EQ(json["runs"].size(), 2u);
  EXPECT_EQ(json["runs"][0]["label"], "fill");
  EXPECT_EQ(json["runs"][1]["label"], "none");
  EXPECT_EQ(json["runs"][1]["seeds"], json["runs"][0]["seeds"]);
  double starsBought = 0.0;
  for (const auto& section : json["sections"]) {
    for (const auto& m : section["measures"]) {
      // Index 1 is the run without fill, which must be at zero on every level and not just on
      // average.
      if (m["key"] == "ads_watched") {
        EXPECT_EQ(m["values"][1].get<double>(), 0.0) << "level " << section["level"];
      }
      // Added up over the levels, because a purchase is needed only where the player runs short,
      // and that may be on a few levels.
      if (m["key"] == "stars_bought")
        starsBought += m["values"][1].get<double>();
    }
  }
  EXPECT_GT(starsBought, 0.0) << "with no ad to watch, coins buy the stars";
  const auto differences = Differences(r.out);
  // The -1.0 is a rate and not a total: twelve games that each miss one interstitial would add up
  // to -12. If the level had no entry, at() would throw and fail the test.
  EXPECT_EQ(differences.at("2 ads_watched"), (std::pair<std::string, double>{"real", -1.0}))
      << "level 2 ends with an interstitial";
  const Outcome table = Simulate({"--assets", kAssets, "--seeds", "1-2", "--ads", "fill,offline"});
  ASSERT_EQ(table.code, 0) << table.err;
  EXPECT_NE(table.out.find("offline - fill"), std::string::npos) << table.out;
  EXPECT_NE(table.out.find("offline: --ads offline: 2 games"), std::string::npos) << table.out;
}

// On a terminal the error stream shows one bar over every game the command plays, naming the
// run playing, and erased before each line written under it (that a pipe or a file gets no
// bar: tests/e2e/simulate_progress_test.cpp).
TEST(SimulateCommand, AProgressBarCountsEveryRunsGamesOnATerminalOnly) {
  engine::TempFolder folder;
  const std::string shipped = kAssets + "/tuning.json";
  const auto same = folder.path() / "same.json";
  Write(same, Read(shipped));
  struct Case {
    std::vector<std::string> args;
    // The games of all runs together, not of one run: two seeds under two ad conditions make 4,
    // and half of four seeds makes 2.
    int total;
    // An empty string stands for a bar that shows the count alone, as when there is a single
    // unsharded run.
    std::vector<std::string> runs; // what the bar names, in the order they play
  };
  const Case cases[] = {
      {{"--seeds", "1-3", "--threads", "2"}, 3, {""}},
      {{"--seeds", "1-4", "--shard", "1/2", "--json"}, 2, {"shard 1/2"}},
      {{"--seeds", "1-2", "--ads", "fill,none"}, 4, {"--ads fill", "--ads none"}},
      {{"--seeds", "1-2", "--compare", shipped, same.string(), "--json"},
       4,
       {"A: tuning.json", "B: same.json"}},
  };
  int columns = 200;
  // Passing a terminal is what asks for the bar; its answers are fixed here, so the frames do not
  // depend on the window the tests run in.
  const app::ProgressTerminal terminal{[&columns] { return columns; }, [] { return 0.0; }};
  for (const Case& c : cases) {
    std::vector<std::string> args = {"--assets", kAssets};
    args.insert(args.end(), c.args.begin(), c.args.end());
    // The views point into args, so args must not be changed after this line.
    const std::vector<std::string_view> views(args.begin(), args.end());
    std::ostringstream out, err;
    ASSERT_EQ(app::RunSimulateCommand(views, out, err, terminal), 0) << err.str();
    const std::string written = err.str();
    SCOPED_TRACE(args.back() + ": " + written);
    EXPECT_EQ(out.str().find('\r'), std::string::npos) << "no bar in what the command prints";

    const std::string total = "/" + std::to_string(c.total) + " games";
    // The position only moves forward, from a run's frame to its timing line and on to the next
    // run's frame, so finding them all also proves the order.
    size_t at = 0;
    for (const std::string& run : c.runs) {
      // For example "/4 games, --ads fill" followed by the code that clears to the end of the
      // line. With no run name that code must come straight after "games", so an unexpected name
      // fails the match.
      const std::string named = total + (run.empty() ? "" : ", " + run) + "\033[K";
      at = written.find(named, at);
      ASSERT_NE(at, std::string::npos) << "a frame naming " << run;
      // Erased before the run's timing line.
      const size_t timing = written.find("tavlon simulate: ", at);
      ASSERT_NE(timing, std::string::npos);
      // The sequence is four characters: carriage return, escape, bracket and K. Subtracting 4
      // cannot underflow, because the frame found before the timing line is longer than that.
      EXPECT_EQ(written.substr(timing - 4, 4), "\r\033[K");
      at = timing;
    }
    // The bar has to reach its total, as in "] 4/4 games", so a game that finishes without being
    // counted is caught.
    EXPECT_NE(written.find("] " + std::to_string(c.total) + total), std::string::npos)
        << "the last game drawn";
    // After the loop the position is that of the last run's timing line, so any later carriage
    // return would mean the bar was drawn again.
    EXPECT_EQ(written.find('\r', at), std::string::npos) << "nothing drawn after the last run";
  }
}

} // namespace

namespace {

// Plays seed 9 by both routes, the headless autoplay and the simulator, and compares their
// transcripts event by event. It guards against the two drifting apart, which would make simulated
// figures describe a game nobody plays.
TEST(SimulateCommand, ASimulatedSeedPlaysTheGameTheHeadlessRunPlays) {
  engine::TempFolder folder;
  app::AppOptions options;
  options.headless = options.autoplay = options.json = true;
  options.seed = 9;
  // The preference file sits in a new, empty folder, so no stored wallet or level from an earlier
  // launch can change the game.
  options.prefs = folder.path() / "p.json";
  options.assets = kAssets;
  std::ostringstream out, err;
  ASSERT_EQ(app::RunHeadlessAutoplay(options, out, err), 0) << err.str();
  std::vector<std::string> headless;
  std::istringstream lines(out.str());
  for (std::string line; std::getline(lines, line);)
    headless.push_back(line);
  // Needed before the next line, since pop_back on an empty vector is undefined. The line it drops
  // is a closing summary that has no counterpart among the simulator's events.
  ASSERT_FALSE(headless.empty());
  headless.pop_back(); // the wallet

  auto content = game::LoadContent(kAssets);
  ASSERT_TRUE(content.ok());
  engine::Log log;
  log.SetEchoToStderr(false);
  game::SimulationSetup setup;
  // The setup keeps a pointer, so content must stay alive and in place until the game has been
  // played.
  setup.content = &content.value();
  setup.services = services::LoadServiceSettings().settings;
  // Taken from the same loaded tuning as the content, so both routes run under the same front-end
  // settings.
  setup.frontEnd = game::FrontEndSettingsFrom(content.value().tuning, log);
  std::vector<std::string> simulated;
  const game::GameRecord record =
      game::PlaySimulatedGame(setup, 9, [&simulated](const game::TranscriptEvent& e) {
        simulated.push_back(FormatJson(e));
      });
  EXPECT_TRUE(record.completed) << record.failure;
  // Whole lines are compared in order, so one event that is added, missing or formatted
  // differently fails the test.
  EXPECT_EQ(simulated, headless);
}

} // namespace

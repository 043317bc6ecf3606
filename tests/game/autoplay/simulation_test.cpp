// The balance simulator: whole games of the real content, on one thread and on several, their
// per-level records, and summaries that add up across shards.
#include <gtest/gtest.h>

#include <thread>

#include "engine/log/log.hpp"
#include "game/autoplay/simulated_game.hpp"
#include "game/autoplay/simulation_runner.hpp"
#include "game/autoplay/simulation_summary.hpp"
#include "tests/support/gameplay_fixture.hpp"

namespace {

using game::SimulationSummary;
using testing_support::GamePlayFixture;

// The setup holds just the address of the content, so the content must outlive it and every game
// played from it. The log is needed only while the front-end settings are read.
game::SimulationSetup SetupFor(const game::GameContent& content,
                               game::SimulationPolicy policy = {}) {
  engine::Log log;
  log.SetEchoToStderr(false);
  game::SimulationSetup setup;
  setup.content = &content;
  setup.frontEnd = game::FrontEndSettingsFrom(content.tuning, log);
  setup.policy = policy;
  return setup;
}

// Plays one seed and returns its transcript as JSON lines, which makes two games comparable with a
// plain ==. The record is moved out last, and only if asked for.
std::vector<std::string> Transcript(const game::SimulationSetup& setup, std::uint64_t seed,
                                    game::GameRecord* record = nullptr) {
  std::vector<std::string> lines;
  game::GameRecord r = game::PlaySimulatedGame(
      setup, seed, [&lines](const game::TranscriptEvent& e) { lines.push_back(FormatJson(e)); });
  if (record)
    *record = std::move(r);
  return lines;
}

SimulationSummary Simulate(const game::SimulationSetup& setup, game::SeedRange seeds,
                           unsigned threads) {
  SimulationSummary s = game::StartSummary(*setup.content, setup.policy, "levels.json");
  game::RunSimulation(setup, {seeds, threads, {}}, s);
  return s;
}

// ---- games on threads ----

TEST(Simulation, TwoGamesOnTwoThreadsPlayAsEachDoesAlone) {
  const auto setup = SetupFor(GamePlayFixture::AssetContent());
  const std::uint64_t seeds[2] = {3, 11};
  std::vector<std::string> alone[2];
  for (int i = 0; i < 2; ++i)
    alone[i] = Transcript(setup, seeds[i]);
  ASSERT_NE(alone[0], alone[1]) << "two seeds that play the same game show nothing";

  // Both at once, three times over: a slot or total shared between the threads would mix the
  // two games up (a controller of the other game, coins counted twice).
  for (int round = 0; round < 3; ++round) {
    // Each thread writes to its own vector and both only read the setup; the joins come before the
    // comparison, so whatever differs comes from inside the games.
    std::vector<std::string> together[2];
    std::thread a([&] { together[0] = Transcript(setup, seeds[0]); });
    std::thread b([&] { together[1] = Transcript(setup, seeds[1]); });
    a.join();
    b.join();
    for (int i = 0; i < 2; ++i)
      EXPECT_EQ(together[i], alone[i]) << "seed " << seeds[i] << ", round " << round;
  }
}

TEST(Simulation, ThreadCountDoesNotChangeTheSummary) {
  const auto setup = SetupFor(GamePlayFixture::AssetContent());
  // Seeds 20 to 27. Threads may finish games in any order, so equal text means the summary does
  // not depend on the order in which games are added.
  const std::string one = game::SummaryJson(Simulate(setup, {20, 8}, 1));
  EXPECT_EQ(game::SummaryJson(Simulate(setup, {20, 8}, 4)), one);
}

// ---- what a game records ----

TEST(Simulation, AGameRecordsEveryLevelItWon) {
  const auto setup = SetupFor(GamePlayFixture::AssetContent());
  game::GameRecord record;
  const std::vector<std::string> lines = Transcript(setup, 7, &record);
  ASSERT_TRUE(record.completed) << record.failure;
  EXPECT_TRUE(record.failure.empty());
  ASSERT_EQ(record.levels.size(), 6u);
  // Counted by searching the JSON text of each line, apart from the figures in the record, so the
  // two can be held against each other.
  int rolls = 0, wins = 0;
  for (const std::string& line : lines) {
    rolls += line.find("\"kind\":\"roll\"") != std::string::npos;
    wins += line.find("\"kind\":\"win\"") != std::string::npos;
  }
  int recordedRolls = 0;
  for (size_t i = 0; i < record.levels.size(); ++i) {
    const game::LevelRecord& level = record.levels[i];
    EXPECT_EQ(level.level, static_cast<int>(i) + 1);
    EXPECT_TRUE(level.won) << "level " << level.level;
    EXPECT_GT(level.seconds, 0.0) << "level " << level.level;
    // Each win pays 50 coins per level number.
    EXPECT_GE(level.coinsEarned, 50 * level.level) << "level " << level.level;
    EXPECT_EQ(level.refills, static_cast<int>(level.energyOutTiles.size()))
        << "the polite bot refills every time the energy runs out";
    // A win within the first cells is one on the bar the level started with, so it rules out a
    // refill.
    if (level.wonWithinFirstCells) {
      EXPECT_EQ(level.refills, 0) << "level " << level.level;
    }
    recordedRolls += level.rolls;
  }
  EXPECT_EQ(wins, 6);
  EXPECT_EQ(recordedRolls, rolls) << "every roll of the transcript belongs to one level";
}

// With no ad to watch the bot pays every empty bar with stars (bought with coins when short)
// or leaves the level and plays it again: every game ends, and the records say what it cost.
TEST(Simulation, WithNoAdEveryGameEndsAndTheRecordsShowWhatItCost) {
  struct Case {
    game::AdCondition ads;
    const char* name;
  };
  for (const Case c : {Case{game::AdCondition::NoFill, "no ad fills"},
                       Case{game::AdCondition::FailingDisplays, "ads fail to display"},
                       Case{game::AdCondition::Offline, "offline"}}) {
    SCOPED_TRACE(c.name);
    game::SimulationPolicy policy;
    policy.ads = c.ads;
    const auto setup = SetupFor(GamePlayFixture::AssetContent(), policy);
    game::GameRecord record;
    const std::vector<std::string> lines = Transcript(setup, 7, &record);
    ASSERT_TRUE(record.completed) << record.failure;
    int coinRefills = 0, restarts = 0, ads = 0;
    for (const game::LevelRecord& level : record.levels) {
      coinRefills += level.coinRefills;
      restarts += level.attempts - 1;
      ads += level.adsWatched;
      EXPECT_LE(level.coinRefills, level.refills) << "level " << level.level;
    }
    EXPECT_EQ(ads, 0);
    // Seed 7 runs out of energy three times on level 5: twice the coins buy the stars, the
    // third time they do not, and the level is played again.
    EXPECT_GE(coinRefills, 2);
    EXPECT_GE(restarts, 1);
    // The same seed again, now as a summary of a single game: its largest restart count is that
    // game's own, attempts minus one.
    const SimulationSummary summary = Simulate(setup, {7, 1}, 1);
    EXPECT_NE(game::SummaryTable(summary).find(c.name), std::string::npos);
    EXPECT_NE(game::SummaryTable(summary).find("by-coins"), std::string::npos);
    EXPECT_EQ(summary.levels[4].restarts.Quantile(1.0), record.levels[4].attempts - 1);
  }
}

// Leaves the event's text empty, so the recorder has just the time, the kind and the fields to go
// by.
game::TranscriptEvent Event(double t, std::string kind, std::vector<game::TranscriptField> f) {
  return game::TranscriptEvent{t, std::move(kind), "", std::move(f)};
}

TEST(LevelRecorder, EnergyRunningOutCostsTheFirstCellsWin) {
  // Level 4: two rolls, the energy runs out on tile 9, stars pay for the refill, then the win.
  game::LevelRecorder r;
  r.Note(Event(10, "scene", {{"scene", "GamePlay"}, {"level", std::int64_t{4}}}));
  r.Note(Event(12, "roll", {{"level", std::int64_t{4}}, {"roll", std::int64_t{1}}}));
  r.Note(Event(13, "land", {{"level", std::int64_t{4}}, {"tile", std::int64_t{9}}}));
  // This event names no tile; the 9 expected in energyOutTiles comes from the land event before
  // it.
  r.Note(Event(14, "energy", {{"energy", "finished"}, {"level", std::int64_t{4}}}));
  r.Note(Event(15, "pay", {{"currency", "stars"}, {"change", std::int64_t{-5}}}));
  r.Note(Event(15, "energy", {{"energy", "refilled"}, {"cells", std::int64_t{10}}}));
  r.Note(Event(16, "roll", {{"level", std::int64_t{4}}, {"roll", std::int64_t{2}}}));
  r.Note(Event(30, "win", {{"level", std::int64_t{4}}}));
  // The reward and the ad arrive after the win but before the press that goes on, so both count
  // for level 4; 200 coins is 50 times the level number.
  r.Note(Event(31, "reward", {{"currency", "coins"}, {"change", std::int64_t{200}}}));
  r.Note(Event(32, "ad", {{"ad", "shown"}, {"format", "interstitial"}}));
  // Going on: level 5 starts at the press, though its first event comes later.
  r.Note(Event(40, "press", {{"target", "btnTwo"}, {"screen", "winScreen"}}));
  r.Note(Event(45, "roll", {{"level", std::int64_t{5}}, {"roll", std::int64_t{1}}}));
  r.Note(Event(60, "win", {{"level", std::int64_t{5}}}));
  const std::vector<game::LevelRecord> levels = r.TakeLevels();
  ASSERT_EQ(levels.size(), 2u);
  const game::LevelRecord& four = levels[0];
  EXPECT_EQ(four.level, 4);
  EXPECT_TRUE(four.won);
  EXPECT_FALSE(four.wonWithinFirstCells);
  EXPECT_EQ(four.rolls, 2);
  EXPECT_EQ(four.refills, 1);
  EXPECT_EQ(four.starsSpent, 5);
  EXPECT_EQ(four.coinsEarned, 200);
  EXPECT_EQ(four.adsWatched, 1);
  // From the entry at 10 to the win at 30. The reward, the ad and the wait for the press add
  // nothing.
  EXPECT_DOUBLE_EQ(four.seconds, 20.0);
  EXPECT_EQ(four.energyOutTiles, std::vector<int>{9});
  const game::LevelRecord& five = levels[1];
  EXPECT_TRUE(five.wonWithinFirstCells);
  EXPECT_EQ(five.rolls, 1);
  // From the press at 40 to the win at 60; counted from the roll at 45 it would be 15.
  EXPECT_DOUBLE_EQ(five.seconds, 20.0);
}

// Each case puts its events between the entry at 10 and the win at 20. None of them runs out of
// energy, so what costs the first-cells win is the event itself.
TEST(LevelRecorder, AGameOverOrASecondAttemptIsNoFirstCellsWin) {
  struct Case {
    const char* name;
    std::vector<game::TranscriptEvent> before; // between entering level 4 and its win
  };
  const Case cases[] = {
      {"game over", {Event(11, "penalty", {{"penalty", "GAME_OVER"}, {"level", std::int64_t{4}}})}},
      {"restart",
       {Event(11, "penalty", {{"penalty", "GAME_RESTART"}, {"level", std::int64_t{4}}})}},
      {"left and entered again",
       {Event(11, "scene", {{"scene", "MainMenu"}}),
        Event(12, "scene", {{"scene", "GamePlay"}, {"level", std::int64_t{4}}})}},
  };
  for (const Case& c : cases) {
    game::LevelRecorder r;
    r.Note(Event(10, "scene", {{"scene", "GamePlay"}, {"level", std::int64_t{4}}}));
    for (const auto& e : c.before)
      r.Note(e);
    r.Note(Event(20, "win", {{"level", std::int64_t{4}}}));
    const auto levels = r.TakeLevels();
    ASSERT_EQ(levels.size(), 1u) << c.name;
    EXPECT_TRUE(levels[0].won) << c.name;
    EXPECT_FALSE(levels[0].wonWithinFirstCells) << c.name;
    // The re-entry at 12 does not restart the clock, which would give 8.
    EXPECT_DOUBLE_EQ(levels[0].seconds, 10.0) << c.name << ": timed from the first entry";
  }
}

// ---- shards and merging ----

TEST(SeedShards, CoverTheRangeOnceInOrder) {
  struct Case {
    std::uint64_t count, shards;
  };
  // The counts cover an uneven split, an even one, more shards than seeds, a single seed and a
  // large range. Two seeds in five shards must leave three parts empty.
  for (const Case c : {Case{10, 3}, Case{9, 3}, Case{2, 5}, Case{1, 1}, Case{1000003, 16}}) {
    std::uint64_t next = 100;
    for (std::uint64_t i = 0; i < c.shards; ++i) {
      const game::SeedRange part = game::ShardOf({100, c.count}, i, c.shards);
      EXPECT_EQ(part.first, next) << c.count << " seeds, shard " << i << "/" << c.shards;
      // No part is more than one over the rounded-down share: 10 seeds in 3 shards allow at most
      // 4.
      EXPECT_LE(part.count, c.count / c.shards + 1);
      next += part.count;
    }
    EXPECT_EQ(next, 100 + c.count) << c.count << " seeds in " << c.shards << " shards";
  }
  EXPECT_EQ(game::ShardOf({1, 10}, 3, 3).count, 0u) << "a part past the last plays nothing";
}

TEST(SimulationSummary, ShardsMergeIntoWhatOneRunGives) {
  const auto setup = SetupFor(GamePlayFixture::AssetContent());
  const game::SeedRange seeds{40, 7};
  const std::string whole = game::SummaryJson(Simulate(setup, seeds, 3));
  // Each shard goes through its JSON text, as the files of array jobs do; out of order.
  SimulationSummary merged;
  // Shard 2 has to stay first in this list: it becomes the summary the others are merged into.
  // Shard 0 then joins it with a gap between their seeds, which shard 1 closes.
  for (std::uint64_t i : {2u, 0u, 1u}) {
    const std::string text = game::SummaryJson(Simulate(setup, game::ShardOf(seeds, i, 3), 2));
    SimulationSummary part;
    ASSERT_EQ(game::ParseSummaryJson(text, "shard.json", part), std::nullopt);
    if (i == 2)
      merged = std::move(part);
    else
      ASSERT_EQ(game::MergeSummary(merged, part), std::nullopt);
  }
  EXPECT_EQ(game::SummaryJson(merged), whole);
}

// Builds a summary without playing: seeds run from firstSeed upward, and each game wins level 1 in
// one attempt, with 4 rolls in the first, 5 in the second and so on. That makes merge and file
// tests quick and their contents known.
SimulationSummary Fake(const game::GameContent& content, game::SimulationPolicy policy,
                       std::uint64_t firstSeed, int games) {
  SimulationSummary s = game::StartSummary(content, policy, "levels.json");
  for (int i = 0; i < games; ++i) {
    game::GameRecord g;
    g.seed = firstSeed + static_cast<std::uint64_t>(i);
    g.completed = true;
    game::LevelRecord level;
    level.level = 1;
    level.attempts = 1;
    level.won = true;
    level.rolls = 4 + i;
    g.levels.push_back(level);
    game::AddGame(s, g);
  }
  return s;
}

// Follows three times the energy runs out. At 14 the bar is empty, 100 coins buy 3 stars at 15 and
// 5 stars refill it at 16: a coin refill. At 20 it is empty again and the refill takes 10 stars
// and no coins, so it is not one. At 30 there is no refill and the level is entered anew, which
// adds an attempt. The payment at 12 brings no stars and comes before the first empty bar, so it
// must not count.
TEST(LevelRecorder, ARefillAfterStarsBoughtWithCoinsCountsAsBoughtWithCoins) {
  game::LevelRecorder r;
  const auto level = [](int n) { return game::TranscriptField{"level", std::int64_t{n}}; };
  r.Note(Event(10, "scene", {{"scene", "GamePlay"}, level(5)}));
  r.Note(Event(11, "reward", {{"currency", "coins"}, {"change", std::int64_t{250}}}));
  r.Note(Event(12, "pay", {{"currency", "coins"}, {"change", std::int64_t{-100}}})); // before
  r.Note(Event(14, "energy", {{"energy", "finished"}, level(5)}));
  r.Note(Event(15, "pay", {{"currency", "coins"}, {"change", std::int64_t{-100}}}));
  r.Note(Event(15, "reward", {{"currency", "stars"}, {"change", std::int64_t{3}}}));
  r.Note(Event(16, "pay", {{"currency", "stars"}, {"change", std::int64_t{-5}}}));
  r.Note(Event(16, "energy", {{"energy", "refilled"}, {"cells", std::int64_t{10}}}));
  r.Note(Event(20, "energy", {{"energy", "finished"}, level(5)}));
  r.Note(Event(21, "pay", {{"currency", "stars"}, {"change", std::int64_t{-10}}}));
  r.Note(Event(21, "energy", {{"energy", "refilled"}, {"cells", std::int64_t{10}}}));
  r.Note(Event(30, "energy", {{"energy", "finished"}, level(5)}));
  // Left and entered again: the second attempt starts with a full bar.
  r.Note(Event(31, "scene", {{"scene", "splash"}}));
  r.Note(Event(35, "scene", {{"scene", "GamePlay"}, level(5)}));
  const std::vector<game::LevelRecord> levels = r.TakeLevels();
  ASSERT_EQ(levels.size(), 1u);
  EXPECT_EQ(levels[0].refills, 2);
  EXPECT_EQ(levels[0].coinRefills, 1) << "the second refill paid with stars already held";
  EXPECT_EQ(levels[0].attempts, 2);
}

// Stars come with the coins paid for them, in one frame; a star earned on a tile does not.
TEST(LevelRecorder, StarsBoughtAreTheStarsThatCameWithTheirPrice) {
  // Purchases are recognised by coins paid and stars rewarded at the same time stamp: 5 at 12 and
  // 1 at 21 make 6. The stars at 11 and 13 have no payment at their time, though the one at 13
  // comes right after a purchase.
  game::LevelRecorder r;
  const auto level = [](int n) { return game::TranscriptField{"level", std::int64_t{n}}; };
  const auto change = [](const char* currency, std::int64_t by) {
    return std::vector<game::TranscriptField>{{"currency", currency}, {"change", by}};
  };
  r.Note(Event(10, "scene", {{"scene", "GamePlay"}, level(3)}));
  r.Note(Event(11, "reward", change("stars", 1))); // a tile's star
  r.Note(Event(12, "pay", change("coins", -200)));
  r.Note(Event(12, "reward", change("stars", 5)));
  r.Note(Event(13, "reward", change("stars", 1))); // the next tile's
  r.Note(Event(20, "energy", {{"energy", "finished"}, level(3)}));
  r.Note(Event(21, "pay", change("coins", -50)));
  r.Note(Event(21, "reward", change("stars", 1)));
  r.Note(Event(22, "pay", change("stars", -5)));
  r.Note(Event(22, "energy", {{"energy", "refilled"}, {"cells", std::int64_t{10}}}));
  const std::vector<game::LevelRecord> levels = r.TakeLevels();
  ASSERT_EQ(levels.size(), 1u);
  EXPECT_EQ(levels[0].starsBought, 6);
  EXPECT_EQ(levels[0].coinsSpent, 250);
  EXPECT_EQ(levels[0].starsSpent, 5);
  EXPECT_EQ(levels[0].coinRefills, 1);
}

TEST(SimulationSummary, TheAdConditionAndItsFiguresKeepAcrossTheFile) {
  const game::GameContent& content = GamePlayFixture::AssetContent();
  game::SimulationPolicy offline;
  offline.ads = game::AdCondition::Offline;
  SimulationSummary s = game::StartSummary(content, offline, "levels.json");
  game::GameRecord g;
  g.seed = 3;
  g.completed = true;
  game::LevelRecord level;
  level.level = 2;
  level.attempts = 3;
  level.refills = 2;
  level.coinRefills = 1;
  g.levels.push_back(level);
  game::AddGame(s, g);
  SimulationSummary back;
  ASSERT_EQ(game::ParseSummaryJson(game::SummaryJson(s), "offline.json", back), std::nullopt);
  EXPECT_EQ(back.policy.ads, game::AdCondition::Offline);
  EXPECT_EQ(back.levels[1].coinRefills.Quantile(1.0), 1);
  EXPECT_EQ(back.levels[1].restarts.Quantile(1.0), 2);
  EXPECT_EQ(game::SummaryJson(back), game::SummaryJson(s));

  // A file written before the condition was kept played with every ad filling.
  std::string old = game::SummaryJson(Fake(content, {}, 1, 2));
  // Cuts the field out of the text to imitate such a file. If the writer's spelling changed, find
  // would return npos and replace would throw, so the test cannot pass by editing nothing.
  old.replace(old.find("\"ads\": \"fill\","), std::string("\"ads\": \"fill\",").size(), "");
  SimulationSummary older;
  ASSERT_EQ(game::ParseSummaryJson(old, "older.json", older), std::nullopt);
  EXPECT_EQ(older.policy.ads, game::AdCondition::Fill);
  std::string wrong = game::SummaryJson(s);
  // The replaced span is nine characters, the word offline with its quotes. An unknown name must
  // be refused with the field's path, not read as the default.
  wrong.replace(wrong.find("\"offline\""), 9, "\"weekly\"");
  const auto error = game::ParseSummaryJson(wrong, "wrong.json", older);
  ASSERT_TRUE(error.has_value());
  EXPECT_NE(error->find("policy.ads"), std::string::npos) << *error;
}

TEST(SimulationSummary, MergeRefusesWhatIsNotAnotherPartOfTheSameRun) {
  const game::GameContent& content = GamePlayFixture::AssetContent();
  // One moved tile or one changed speed is enough to make the content another one; the merge
  // reports both in the same words, other levels.
  game::GameContent edited = content;
  edited.levels[3].tiles[1].position = engine::vec2(40.0f, 40.0f);
  game::GameContent retuned = content;
  retuned.tuning.playerSpeed += 1.0f;
  game::SimulationPolicy halfReRoll;
  halfReRoll.reRollChance = 0.5;
  game::SimulationPolicy ads;
  ads.payStars = false;
  game::SimulationPolicy noFill;
  noFill.ads = game::AdCondition::NoFill;
  struct Case {
    const char* name;
    SimulationSummary other;
    const char* says;
  };
  // Seeds from 50 stay clear of the 1 to 5 in the target, so those cases can be refused only for
  // what they differ in. The first case shares the policy and levels and meets the target at seed
  // 5 alone.
  const Case cases[] = {
      {"overlapping seeds", Fake(content, {}, 5, 3), "overlap"},
      {"another policy", Fake(content, ads, 50, 3), "policy"},
      {"other levels", Fake(edited, {}, 50, 3), "other levels"},
      {"other tuning", Fake(retuned, {}, 50, 3), "other levels"},
      {"another re-roll chance", Fake(content, halfReRoll, 50, 3), "policy"},
      {"another ad condition", Fake(content, noFill, 50, 3), "no ad fills"},
  };
  for (const Case& c : cases) {
    SimulationSummary into = Fake(content, {}, 1, 5);
    const std::string before = game::SummaryJson(into);
    const auto error = game::MergeSummary(into, c.other);
    ASSERT_TRUE(error.has_value()) << c.name;
    EXPECT_NE(error->find(c.says), std::string::npos) << c.name << ": " << *error;
    EXPECT_EQ(game::SummaryJson(into), before) << c.name << ": a refused merge changes nothing";
  }
  SimulationSummary into = Fake(content, {}, 1, 5);
  ASSERT_EQ(game::MergeSummary(into, Fake(content, {}, 6, 2)), std::nullopt);
  ASSERT_EQ(into.seeds.size(), 1u) << "adjacent seed ranges join";
  EXPECT_EQ(into.seeds[0], std::make_pair(std::uint64_t{1}, std::uint64_t{7}));
}

TEST(SimulationSummary, ABrokenFileIsNamedWithWhereItIsWrong) {
  const std::string good = game::SummaryJson(Fake(GamePlayFixture::AssetContent(), {}, 1, 2));
  // Swaps the first occurrence of a piece of the good file, so each text edited this way has one
  // fault and the error must name that one. If the piece is not there, the test fails but the text
  // is returned whole, which keeps replace from throwing.
  auto edit = [&good](const std::string& from, const std::string& to) {
    std::string text = good;
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
  };
  struct Case {
    std::string text;
    const char* says;
  };
  // The last edit keeps the text valid JSON: the real rolls object is renamed to old, and a rolls
  // object whose counts is a number takes its place. The first match lies in level 1, hence
  // levels[0] in the path. The seeds case gives a range that ends before it begins.
  const Case cases[] = {
      {"{\"levels\": [", "not JSON"},
      {edit("\"tavlon-simulation\"", "\"other\""), "not a simulation"},
      {edit("\"games\":", "\"gamez\":"), "games: missing"},
      {edit("\"seeds\": [\n  [\n   1,\n   2\n  ]\n ]", "\"seeds\": [[2, 1]]"), "seeds"},
      {edit("\"rolls\": {", "\"rolls\": {\"counts\": 5}, \"old\": {"), "levels[0].rolls.counts"},
  };
  for (const Case& c : cases) {
    SimulationSummary out;
    const auto error = game::ParseSummaryJson(c.text, "part-3.json", out);
    ASSERT_TRUE(error.has_value()) << c.says;
    EXPECT_NE(error->find("part-3.json"), std::string::npos) << *error;
    EXPECT_NE(error->find(c.says), std::string::npos) << *error;
  }
}

// The seed ranges of a file are read in whatever order it lists them (a shard's file may list
// thousands in falling order); they are sorted and joined once, and an overlap anywhere in the
// list is found.
TEST(SimulationSummary, SeedRangesReadInAnyOrderAndMergeInterleaved) {
  const std::string good = game::SummaryJson(Fake(GamePlayFixture::AssetContent(), {}, 1, 2));
  // The exact layout the writer gives the range 1 to 2. The check below stops the test if that
  // layout changes, before withSeeds would search for it in vain.
  const std::string listed = "\"seeds\": [\n  [\n   1,\n   2\n  ]\n ]";
  ASSERT_NE(good.find(listed), std::string::npos);
  auto withSeeds = [&](const std::string& seeds) {
    std::string text = good;
    return text.replace(text.find(listed), listed.size(), "\"seeds\": " + seeds);
  };
  using Ranges = std::vector<std::pair<std::uint64_t, std::uint64_t>>;
  SimulationSummary a, b;
  // Once sorted, 1-3, 4-4 and 5-7 touch and become 1-7; 8 is missing, so 9 stays apart, and so
  // does 20.
  ASSERT_EQ(game::ParseSummaryJson(withSeeds("[[20,20],[9,9],[1,3],[5,7],[4,4]]"), "a.json", a),
            std::nullopt);
  EXPECT_EQ(a.seeds, (Ranges{{1, 7}, {9, 9}, {20, 20}}));
  // These ranges fill the gaps of the first file exactly, 8 and then 10 to 19, and go on from 21,
  // so the merge must interleave both lists to arrive at 1-30.
  ASSERT_EQ(game::ParseSummaryJson(withSeeds("[[21,30],[10,19],[8,8]]"), "b.json", b),
            std::nullopt);
  ASSERT_EQ(game::MergeSummary(a, b), std::nullopt);
  EXPECT_EQ(a.seeds, (Ranges{{1, 30}}));

  struct Overlap {
    const char* seeds;
    const char* found;
  };
  // The range reported is the later one in sorted order, not in the file: 5-5 is listed first but
  // found after 1-9. The last case ends at the largest 64-bit value, where adding one to look for
  // the next seed would wrap round to 0.
  const Overlap overlaps[] = {
      {"[[9,12],[1,3],[12,15]]", "[12, 15]"},
      {"[[5,5],[1,9]]", "[5, 5]"},
      {"[[18446744073709551615,18446744073709551615],[3,18446744073709551615]]",
       "[18446744073709551615, 18446744073709551615]"},
  };
  for (const Overlap& o : overlaps) {
    SimulationSummary out;
    const auto error = game::ParseSummaryJson(withSeeds(o.seeds), "c.json", out);
    ASSERT_TRUE(error.has_value()) << o.seeds;
    EXPECT_NE(error->find(std::string("found ") + o.found + ", which overlaps"), std::string::npos)
        << *error;
  }
  // 40 is free and only 2 collides with 1-30. Since a refused merge changes nothing, 40 must not
  // be added either.
  SimulationSummary c;
  ASSERT_EQ(game::ParseSummaryJson(withSeeds("[[40,40],[2,2]]"), "c.json", c), std::nullopt);
  SimulationSummary before = a;
  const auto refused = game::MergeSummary(a, c);
  ASSERT_TRUE(refused.has_value());
  EXPECT_NE(refused->find("seeds 2-2 overlap"), std::string::npos) << *refused;
  EXPECT_EQ(a.seeds, before.seeds) << "a refused merge changes nothing";
}

// The reader once parsed the file without bounds: it is read as every outside file is, within a
// size and a nesting depth.
TEST(SimulationSummary, AFileNestedTooDeepIsRefusedByItsDepth) {
  std::string text = game::SummaryJson(Fake(GamePlayFixture::AssetContent(), {}, 1, 2));
  // Puts 5000 nested arrays, properly closed, under an added key before the file's last brace. The
  // text is still well-formed JSON, so it is the depth that the error has to name.
  text.insert(text.rfind('}'), ", \"later\": " + std::string(5000, '[') + std::string(5000, ']'));
  SimulationSummary out;
  const auto error = game::ParseSummaryJson(text, "deep.json", out);
  ASSERT_TRUE(error.has_value());
  EXPECT_NE(error->find("nested more than 16 deep"), std::string::npos) << *error;
}

TEST(Histogram, QuantilesAreValuesThatOccurred) {
  game::Histogram h;
  for (int v : {5, 1, 3, 3, 9, 2, 4, 8, 7, 6})
    h.Add(v);
  // Sorted, the ten values are 1 2 3 3 4 5 6 7 8 9. The median is the fifth, 4, where averaging
  // the middle two would give 4.5; 0.9 is the ninth, 8. The mean is 48 / 10.
  EXPECT_EQ(h.Quantile(0.5), 4);
  EXPECT_EQ(h.Quantile(0.9), 8);
  EXPECT_EQ(h.Quantile(1.0), 9);
  EXPECT_DOUBLE_EQ(h.Mean(), 4.8);
  // No values give 0 rather than a failure, so the quantile alone does not tell an empty histogram
  // from one of zeros.
  EXPECT_EQ(game::Histogram{}.Quantile(0.5), 0);
}

} // namespace

// The balance of the shipped levels, measured by the balance simulator: the real game played by
// the polite bot over fixed seeds, on all cores. A change of the levels, the tuning or the rules
// that upsets these claims shows here.
#include <gtest/gtest.h>

#include <thread>

#include "engine/log/log.hpp"
#include "game/autoplay/simulation_runner.hpp"
#include "tests/support/gameplay_fixture.hpp"

namespace {

using game::SimulationSummary;
using game::TileType;
using testing_support::GamePlayFixture;

constexpr game::SeedRange kSeeds{1, 200};

SimulationSummary Simulate(const game::GameContent& content, game::SeedRange seeds,
                           double reRollChance) {
  engine::Log log;
  log.SetEchoToStderr(false);
  game::SimulationSetup setup;
  setup.content = &content;
  setup.frontEnd = game::FrontEndSettingsFrom(content.tuning, log);
  setup.policy.reRollChance = reRollChance;
  SimulationSummary s = game::StartSummary(content, setup.policy, "levels.json");
  game::RunSimulation(setup, {seeds, std::max(1u, std::thread::hardware_concurrency()), {}}, s);
  return s;
}

// Each policy's games are played once per test program, and only for a test that asks for them.
const SimulationSummary& Shipped(double reRollChance) {
  if (reRollChance > 0.0) {
    static const SimulationSummary on = Simulate(GamePlayFixture::AssetContent(), kSeeds, 1.0);
    return on;
  }
  static const SimulationSummary off = Simulate(GamePlayFixture::AssetContent(), kSeeds, 0.0);
  return off;
}

double Rate(int level, double reRollChance) {
  const SimulationSummary& s = Shipped(reRollChance);
  EXPECT_EQ(s.failed, 0u) << (s.failures.empty() ? "" : s.failures.front().why);
  return s.levels.at(static_cast<size_t>(level - 1)).WinRateWithinFirstCells();
}

TEST(LevelBalance, EveryGameEndsWithTheLastLevelWon) {
  for (double reRoll : {0.0, 1.0}) {
    const SimulationSummary& s = Shipped(reRoll);
    EXPECT_EQ(s.completed, kSeeds.count) << game::PolicyName(s.policy);
    for (const game::LevelSummary& level : s.levels)
      EXPECT_EQ(level.wins, kSeeds.count) << "level " << level.level;
  }
}

TEST(LevelBalance, TutorialLevelsAreWonOnTheirScriptedRolls) {
  for (int level : {1, 2}) {
    EXPECT_DOUBLE_EQ(Rate(level, 0.0), 1.0) << "level " << level;
    // Levels 1 and 2 walk 5, 6, 4, 6: the fourth roll wins.
    const game::Histogram& rolls = Shipped(0.0).levels[static_cast<size_t>(level - 1)].rolls;
    EXPECT_EQ(rolls.Quantile(0.0), 4);
    EXPECT_EQ(rolls.Quantile(1.0), 4);
  }
  // Level 3's scripted rolls find the key; the door is left to the dice.
  EXPECT_GE(Rate(3, 0.0), 0.6);
  EXPECT_LT(Rate(3, 0.0), 1.0);
}

TEST(LevelBalance, RandomLevelsGetHarderButStayWinnable) {
  for (double reRoll : {0.0, 1.0}) {
    const double l4 = Rate(4, reRoll), l5 = Rate(5, reRoll), l6 = Rate(6, reRoll);
    EXPECT_GT(l4, l5) << "re-roll chance " << reRoll;
    EXPECT_GT(l5, l6) << "re-roll chance " << reRoll;
    EXPECT_LE(l4, 0.8) << "level 4 is not a walk-over";
    // The last level is won within the ten cells in about one game in five.
    EXPECT_GE(l6, 0.12) << "re-roll chance " << reRoll;
  }
  // Without the re-roll the player still wins level 4 often.
  EXPECT_GE(Rate(4, 0.0), 0.4);
}

TEST(LevelBalance, EveryRunOutIsOnTheRingAndRefilled) {
  const SimulationSummary& s = Shipped(0.0);
  for (const game::LevelSummary& level : s.levels) {
    std::uint64_t outs = 0;
    for (std::uint64_t n : level.energyOutByTile)
      outs += n;
    std::uint64_t refills = 0;
    for (const auto& [n, games] : level.refills.counts())
      refills += static_cast<std::uint64_t>(n) * games;
    EXPECT_EQ(outs, refills) << "level " << level.level;
  }
  EXPECT_GT(s.levels[5].refills.Mean(), 0.5) << "the last level usually needs a refill";
}

TEST(LevelBalance, ADoorBeyondTenRollsIsNeverReachedWithinTheCells) {
  // Start, key, sixty blank tiles, the door: ten rolls walk at most sixty steps. The bot wins
  // it all the same, on refilled energy.
  game::GameContent content = GamePlayFixture::AssetContent();
  std::vector<game::TileContent> tiles{GamePlayFixture::TileOf(TileType::START_TILE),
                                       GamePlayFixture::TileOf(TileType::KEY)};
  for (int i = 0; i < 60; ++i)
    tiles.push_back(GamePlayFixture::TileOf(TileType::CLUE));
  tiles.push_back(GamePlayFixture::TileOf(TileType::EXITDOOR));
  content.levels.resize(4);
  content.levels[3] = GamePlayFixture::MakeLevel(tiles);
  const SimulationSummary s = Simulate(content, {1, 4}, 0.0);
  ASSERT_EQ(s.levels.size(), 4u);
  const game::LevelSummary& far = s.levels[3];
  EXPECT_EQ(far.games, 4u);
  EXPECT_EQ(far.winsWithinFirstCells, 0u);
  EXPECT_EQ(far.wins, 4u);
  EXPECT_GE(far.refills.Quantile(0.0), 1);
}

} // namespace

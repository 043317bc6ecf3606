#include "game/scenes/level_balance.hpp"

#include <gtest/gtest.h>

#include "tests/support/gameplay_fixture.hpp"

namespace {

using game::ReRollPolicy;
using game::TileType;
using testing_support::GamePlayFixture;

constexpr int kTrials = 20000;
constexpr uint64_t kSeed = 7;

double Rate(int levelIndex, ReRollPolicy policy) {
  const auto& levels = GamePlayFixture::AssetContent().levels;
  return game::EstimateWinRate(levels[static_cast<size_t>(levelIndex)], levelIndex + 1, policy,
                               kTrials, kSeed)
      .winRate;
}

TEST(LevelBalance, TutorialLevelsAreWonOnTheirScriptedRolls) {
  EXPECT_DOUBLE_EQ(Rate(0, ReRollPolicy::Never), 1.0);
  EXPECT_DOUBLE_EQ(Rate(1, ReRollPolicy::Never), 1.0);
  // Level 3's scripted rolls find the key; the door is left to the dice.
  EXPECT_GE(Rate(2, ReRollPolicy::Never), 0.6);
}

TEST(LevelBalance, RandomLevelsGetHarderButStayWinnable) {
  const double l4 = Rate(3, ReRollPolicy::AvoidHarm);
  const double l5 = Rate(4, ReRollPolicy::AvoidHarm);
  const double l6 = Rate(5, ReRollPolicy::AvoidHarm);
  EXPECT_GT(l4, l5);
  EXPECT_GT(l5, l6);
  EXPECT_GE(l6, 0.3) << "the last level is still won within ten cells about a third of the time";
  EXPECT_LE(l4, 0.8) << "level 4 is not a walk-over";
  // Without using the re-roll the player still wins level 4 often.
  EXPECT_GE(Rate(3, ReRollPolicy::Never), 0.4);
}

TEST(LevelBalance, ScriptedRollsDecideTheTutorial) {
  // Levels 1 and 2 walk 5, 6, 4, 6: the key on tile 11 and the door on tile 21 win on the
  // fourth reading; with the door on tile 11 and the key on 21 the door comes too early.
  using F = GamePlayFixture;
  auto level = [](int key, int door) {
    game::LevelContent l;
    l.tiles.assign(22, F::TileOf(TileType::CLUE));
    l.tiles[0] = F::TileOf(TileType::START_TILE);
    l.tiles[static_cast<size_t>(key)] = F::TileOf(TileType::KEY);
    l.tiles[static_cast<size_t>(door)] = F::TileOf(TileType::EXITDOOR);
    return l;
  };
  const game::WinEstimate inOrder =
      game::EstimateWinRate(level(11, 21), 1, ReRollPolicy::Never, 100, kSeed);
  EXPECT_DOUBLE_EQ(inOrder.winRate, 1.0);
  EXPECT_DOUBLE_EQ(inOrder.meanRollsOfWins, 4.0);
  const game::WinEstimate reversed =
      game::EstimateWinRate(level(21, 11), 1, ReRollPolicy::Never, 100, kSeed);
  EXPECT_LT(reversed.winRate, 1.0);
  EXPECT_GT(reversed.meanRollsOfWins, 4.0);
}

TEST(LevelBalance, BackMoveOntoTheKeyTakesIt) {
  // Level 2's first reading walks 5 onto mud that slides back 2 onto the key; the door is next.
  using F = GamePlayFixture;
  game::LevelContent l;
  l.tiles.assign(12, F::TileOf(TileType::CLUE));
  l.tiles[0] = F::TileOf(TileType::START_TILE);
  l.tiles[3] = F::TileOf(TileType::KEY);
  l.tiles[5] = F::Punishment(game::PunishmentType::MOVE_2_BACKWARDS);
  l.tiles[9] = F::TileOf(TileType::EXITDOOR); // 3 + 6
  const game::WinEstimate e = game::EstimateWinRate(l, 2, ReRollPolicy::Never, 50, kSeed);
  EXPECT_DOUBLE_EQ(e.winRate, 1.0);
  EXPECT_DOUBLE_EQ(e.meanRollsOfWins, 2.0);
}

TEST(LevelBalance, GameOverEndsTheRun) {
  using F = GamePlayFixture;
  game::LevelContent l;
  l.tiles.assign(9, F::Punishment(game::PunishmentType::GAME_OVER));
  l.tiles[0] = F::TileOf(TileType::START_TILE);
  l.tiles[7] = F::TileOf(TileType::KEY);
  l.tiles[8] = F::TileOf(TileType::EXITDOOR);
  // Every first reading lands on one of tiles 1 to 6.
  EXPECT_DOUBLE_EQ(game::EstimateWinRate(l, 4, ReRollPolicy::Never, 500, kSeed).winRate, 0.0);
}

TEST(LevelBalance, LastCellsLandingDoesNotWin) {
  // Start, nine blank tiles... the door is reached on the tenth reading at best: too late.
  game::LevelContent level;
  level.tiles.push_back(GamePlayFixture::TileOf(TileType::START_TILE));
  level.tiles.push_back(GamePlayFixture::TileOf(TileType::KEY));
  for (int i = 0; i < 60; ++i)
    level.tiles.push_back(GamePlayFixture::TileOf(TileType::CLUE));
  level.tiles.push_back(GamePlayFixture::TileOf(TileType::EXITDOOR));
  EXPECT_EQ(game::EstimateWinRate(level, 4, ReRollPolicy::Never, 500, kSeed).winRate, 0.0);
}

} // namespace

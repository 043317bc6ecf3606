/*
 * Checks that the accessors for the running scene return the parts of the current board. When a
 * part is missing, the checked accessors stop the process and name it, while LiveController
 * returns null.
 */
#include "game/board/live_scene.hpp"

#include <gtest/gtest.h>

#include "tests/game/board/board_fixture.hpp"

namespace {

using board_test::Board;

TEST(LiveScene, TheLiveScenesPartsAreReachedThroughItsController) {
  Board b;
  EXPECT_EQ(game::LiveController(), b.gc);
  EXPECT_EQ(&game::SceneController(), b.gc);
  EXPECT_EQ(&game::SceneUi(), b.ui);
  EXPECT_EQ(game::LivePlayer(), b.player);
}

// Death tests run in every build type: the check must not vanish with NDEBUG.
TEST(LiveSceneDeathTest, ReachingAMissingControllerStopsWithItsName) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // This harness holds no controller, so the lookup finds nothing.
  testing_support::GameHarness h;
  EXPECT_EQ(game::LiveController(), nullptr);
  EXPECT_DEATH(game::SceneController(), "the game-play scene's GameController is missing");
}

TEST(LiveSceneDeathTest, ReachingAMissingScreenManagerStopsWithItsName) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  Board b;
  // Only the link is cut; the controller itself is still there.
  b.gc->uiManager = nullptr;
  EXPECT_DEATH(game::SceneUi(), "the game-play scene's UiManager is missing");
}

} // namespace

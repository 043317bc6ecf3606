#include "game/scenes/gameplay_scene.hpp"

#include <gtest/gtest.h>

#include "game/board/game_controller.hpp"
#include "game/board/player.hpp"
#include "game/board/rolling_dice.hpp"
#include "game/board/tile.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/ui/ui_popup.hpp"
#include "tests/support/gameplay_fixture.hpp"

namespace {

using testing_support::GamePlayFixture;
using testing_support::GamePlayOptions;

TEST(GamePlayScene, LevelOneScriptedRollsFindTheKeyAndTheDoor) {
  GamePlayFixture f;
  ASSERT_TRUE(f.StepToObjectiveAndClose()) << f.lastError();
  ASSERT_TRUE(f.TapDice()) << f.lastError();
  ASSERT_TRUE(f.harness().StepUntil([&] { return f.IsOpen(f.ui()->oneBtnPopUp); }, 15.0));
  EXPECT_EQ(f.currentTileIndex(), 5);
}

} // namespace

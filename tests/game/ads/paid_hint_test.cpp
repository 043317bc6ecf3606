// The paid hint as a player buys it: the key hint first, then, once the key lights the bulb
// again, the exit door; each bought with an advertisement watched to its close.
#include <gtest/gtest.h>

#include "engine/core/scene_object.hpp"
#include "game/board/game_controller.hpp"
#include "game/ui/ui_manager.hpp"
#include "tests/game/ads/ads_fixture.hpp"

namespace {

using ads_test::AdsGame;
using F = testing_support::GamePlayFixture;

TEST(PaidHint, TheExitDoorHintCanBeBoughtOnceTheKeyLightsTheBulb) {
  struct Case {
    int levelIndex;
    // Pointers to members, because each case builds its own game: the table names the field, and
    // the loop applies it to that game's UiManager.
    engine::SceneObject* game::UiManager::*keyHint;
    engine::SceneObject* game::UiManager::*doorHint;
  };
  // The index counts from zero, so index 3 goes with the level 4 hints and index 5 with those of
  // level 6.
  const Case cases[] = {
      {3, &game::UiManager::level4KeyHint, &game::UiManager::level4ExitDoorHint},
      {5, &game::UiManager::level6KeyHint, &game::UiManager::level6ExitDoorHint},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.levelIndex + 1));
    // The key is one step from the start, so a single roll reaches it; the empty tile behind it
    // keeps that roll from ending the level at the door.
    AdsGame g(
        {.levelIndex = c.levelIndex,
         .content = F::ContentWithLevel(
             F::MakeLevel({F::TileOf(game::TileType::START_TILE), F::TileOf(game::TileType::KEY),
                           F::TileOf(game::TileType::None), F::TileOf(game::TileType::EXITDOOR)}),
             c.levelIndex)});
    ASSERT_TRUE(g.f.StepToObjectiveAndClose());
    game::UiManager& ui = *g.f.ui();
    // Without a loaded ad the click would bring no ad to watch.
    ASSERT_TRUE(g.StepUntilRewardedReady());
    ASSERT_TRUE(g.h().Click(*ui.hintBtnWithAd)) << g.h().lastError();
    ASSERT_TRUE(g.WatchAndClose());
    // The member access binds before the pointer-to-member operator, so c.keyHint is read first
    // and then applied to ui.
    EXPECT_TRUE((ui.*c.keyHint)->activeSelf());
    // Click returns false when the button cannot be pressed, which is the wanted result here.
    EXPECT_FALSE(g.h().Click(*ui.hintBtnWithAd)) << "spent until the key";

    ASSERT_TRUE(g.f.RollAndWalk(1)) << g.f.lastError();
    // Leaves the key time to light the bulb after the walk has ended.
    g.h().StepSeconds(3.3);
    ASSERT_TRUE(ui.activebulb->activeSelf());
    // The first hint used up its ad, so another has to load before the second purchase.
    ASSERT_TRUE(g.StepUntilRewardedReady());
    ASSERT_TRUE(g.h().Click(*ui.hintBtnWithAd)) << "the lit bulb's button: " << g.h().lastError();
    ASSERT_TRUE(g.WatchAndClose());
    EXPECT_TRUE((ui.*c.doorHint)->activeSelf());
  }
}

TEST(PaidHint, LevelThreeSellsTheExitDoorAfterTheFreeKeyHint) {
  AdsGame g(
      {.levelIndex = 2,
       .content = F::ContentWithLevel(
           F::MakeLevel({F::TileOf(game::TileType::START_TILE), F::TileOf(game::TileType::KEY),
                         F::TileOf(game::TileType::None), F::TileOf(game::TileType::EXITDOOR)}),
           2)});
  ASSERT_TRUE(g.f.StepToObjectiveAndClose());
  game::UiManager& ui = *g.f.ui();
  // This is the button without an ad, so nothing has to be loaded for it.
  ASSERT_TRUE(g.h().Click(*ui.hintBtn)) << g.h().lastError(); // the free key hint
  // Level 3 teaches the re-roll: the first roll ends in its overlay, the re-roll walks.
  g.f.ForceRoll(1);
  ASSERT_TRUE(g.f.TapDice()) << g.f.lastError();
  // Waits for the overlay's button instead of the end of a walk, since the first roll does not
  // move the piece.
  ASSERT_TRUE(g.h().StepUntil([&] { return ui.DiceReRollCheckRedo->isActiveAndEnabled(); }, 5.0));
  ASSERT_TRUE(g.h().Click(*ui.DiceReRollCheckRedo)) << g.h().lastError();
  ASSERT_TRUE(g.f.StepUntilIdle()) << "the re-roll walks to the key";
  g.h().StepSeconds(3.3);
  ASSERT_TRUE(ui.activebulb->activeSelf());
  // The first ad of this test is needed only now, as the key hint cost nothing.
  ASSERT_TRUE(g.StepUntilRewardedReady());
  ASSERT_TRUE(g.h().Click(*ui.hintBtnWithAd)) << g.h().lastError();
  ASSERT_TRUE(g.WatchAndClose());
  EXPECT_TRUE(ui.level3ExitDoorHint->activeSelf());
}

} // namespace

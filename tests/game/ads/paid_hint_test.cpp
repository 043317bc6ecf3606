// The paid hint as a player buys it: the key hint first, then, once the key lights the bulb
// again, the exit door; each bought with an advertisement watched to its close.
#include <gtest/gtest.h>

#include "engine/core/scene_object.hpp"
#include "game/board/game_controller.hpp"
#include "game/ui/hints.hpp"
#include "game/ui/ui_manager.hpp"
#include "tests/game/ads/ads_fixture.hpp"

namespace {

using ads_test::AdsGame;
using F = testing_support::GamePlayFixture;

TEST(PaidHint, TheExitDoorHintCanBeBoughtOnceTheKeyLightsTheBulb) {
  // The fourth and sixth levels as shipped, and a seventh that only its file describes.
  for (const int levelIndex : {3, 5, 6}) {
    SCOPED_TRACE("level " + std::to_string(levelIndex + 1));
    AdsGame g(
        {.levelIndex = levelIndex,
         .content = F::ContentWithLevel(
             F::MakeLevel({F::TileOf(game::TileType::START_TILE), F::TileOf(game::TileType::KEY),
                           F::TileOf(game::TileType::None), F::TileOf(game::TileType::EXITDOOR)}),
             levelIndex)});
    ASSERT_TRUE(g.f.StepToObjectiveAndClose());
    game::UiManager& ui = *g.f.ui();
    engine::SceneObject* keyHint = ui.hints->KeyHintOf(levelIndex + 1);
    engine::SceneObject* doorHint = ui.hints->ExitDoorHintOf(levelIndex + 1);
    ASSERT_NE(keyHint, nullptr);
    ASSERT_NE(doorHint, nullptr);
    ASSERT_TRUE(g.StepUntilRewardedReady());
    ASSERT_TRUE(g.h().Click(*ui.hints->hintBtnWithAd)) << g.h().lastError();
    ASSERT_TRUE(g.WatchAndClose());
    EXPECT_TRUE(keyHint->activeSelf());
    EXPECT_FALSE(doorHint->activeSelf());
    EXPECT_FALSE(g.h().Click(*ui.hints->hintBtnWithAd)) << "spent until the key";

    ASSERT_TRUE(g.f.RollAndWalk(1)) << g.f.lastError();
    g.h().StepSeconds(3.3);
    ASSERT_TRUE(ui.hints->activebulb->activeSelf());
    ASSERT_TRUE(g.StepUntilRewardedReady());
    ASSERT_TRUE(g.h().Click(*ui.hints->hintBtnWithAd))
        << "the lit bulb's button: " << g.h().lastError();
    ASSERT_TRUE(g.WatchAndClose());
    EXPECT_TRUE(doorHint->activeSelf());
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
  ASSERT_TRUE(g.h().Click(*ui.hints->hintBtn)) << g.h().lastError(); // the free key hint
  // Level 3 teaches the re-roll: the first roll ends in its overlay, the re-roll walks.
  g.f.ForceRoll(1);
  ASSERT_TRUE(g.f.TapDice()) << g.f.lastError();
  ASSERT_TRUE(g.h().StepUntil([&] { return ui.DiceReRollCheckRedo->isActiveAndEnabled(); }, 5.0));
  ASSERT_TRUE(g.h().Click(*ui.DiceReRollCheckRedo)) << g.h().lastError();
  ASSERT_TRUE(g.f.StepUntilIdle()) << "the re-roll walks to the key";
  g.h().StepSeconds(3.3);
  ASSERT_TRUE(ui.hints->activebulb->activeSelf());
  ASSERT_TRUE(g.StepUntilRewardedReady());
  ASSERT_TRUE(g.h().Click(*ui.hints->hintBtnWithAd)) << g.h().lastError();
  ASSERT_TRUE(g.WatchAndClose());
  EXPECT_TRUE(ui.hints->ExitDoorHintOf(3)->activeSelf());
}

} // namespace

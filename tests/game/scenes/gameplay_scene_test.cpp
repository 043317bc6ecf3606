// Whole levels of the game-play scene as a player meets them.
#include "game/scenes/gameplay_scene.hpp"

#include <gtest/gtest.h>

#include "engine/core/scene_manager.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/fx/mesh_exploder.hpp"
#include "game/audio/sound_manager.hpp"
#include "game/board/energy_container.hpp"
#include "game/board/game_controller.hpp"
#include "game/board/player.hpp"
#include "game/board/rolling_dice.hpp"
#include "game/board/store_panel_controller.hpp"
#include "game/board/tile.hpp"
#include "game/ui/hints.hpp"
#include "game/ui/popups.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/ui/ui_popup.hpp"
#include "tests/support/gameplay_fixture.hpp"

namespace {

using testing_support::GamePlayFixture;
using testing_support::GamePlayOptions;

TEST(GamePlayScene, LevelOneIsWonByTappingTheDieAndPressingEveryButton) {
  GamePlayFixture f;
  ASSERT_TRUE(f.StepToObjective());
  std::vector<int> stops;
  // The predicate is the goal: play aims for the open win screen, and the result says whether it
  // got there. The stops vector collects the tile index of each landing on the way.
  const bool won = f.PlayLikeANewPlayer([&] { return f.IsOpen(f.ui()->popups->tutorialWinScreen); },
                                        90.0, &stops);
  // EXPECT rather than ASSERT, so a lost run still reports the stops it made, which show where the
  // play went astray.
  EXPECT_TRUE(won);
  // Clue, key, clue, exit door: four rolls.
  EXPECT_EQ(stops, (std::vector<int>{5, 11, 15, 21}));
  EXPECT_TRUE(f.player()->hasExitKey);
  // Ten cells less one for each of the four rolls leaves 6.
  EXPECT_EQ(f.energy()->currentEnergyCells, 6);
}

TEST(GamePlayScene, LevelTwoTeachesTheMudTileAndIsWonOnTheScriptedRolls) {
  GamePlayFixture f({.levelIndex = 1});
  ASSERT_TRUE(f.StepToObjective());
  std::vector<int> stops;
  EXPECT_TRUE(
      f.PlayLikeANewPlayer([&] { return f.IsOpen(f.ui()->popups->winScreen); }, 120.0, &stops));
  // The first roll lands on mud, which slides the piece back onto the extra-energy tile.
  EXPECT_EQ(stops, (std::vector<int>{5, 3, 9, 13, 19}));
}

TEST(GamePlayScene, LevelThreeTeachesTheHintAndTheReRollThenFindsTheKey) {
  GamePlayFixture f({.levelIndex = 2});
  ASSERT_TRUE(f.StepToObjectiveAndClose()) << f.lastError();
  game::UiManager& ui = *f.ui();
  ASSERT_TRUE(ui.hints->HintButton->activeInHierarchy());
  EXPECT_FALSE(f.TapDice()) << "the introduction covers the die";
  // The introduction has to be answered through the hint button first; the tap on the die that
  // fails above succeeds once this click has gone through.
  ASSERT_TRUE(f.harness().Click(*ui.hints->hintBtn)) << f.harness().lastError();
  // Hints are looked up by level number, which starts at 1, so levelIndex 2 is asked for as 3.
  EXPECT_TRUE(ui.hints->KeyHintOf(3)->activeSelf());

  // The first roll ends in the re-roll overlay, whose button rolls again.
  f.harness().StepSeconds(1.1);
  ASSERT_TRUE(f.TapDice()) << f.lastError();
  ASSERT_TRUE(f.harness().StepUntil([&] { return ui.DiceReRollCheckRedo->isActiveAndEnabled(); }));
  // The piece is still on the start tile: this first reading is offered for a re-roll before it is
  // walked.
  EXPECT_EQ(f.currentTileIndex(), 0);

  std::vector<int> stops;
  f.PlayLikeANewPlayer([&] { return f.player()->hasExitKey; }, 60.0, &stops);
  EXPECT_TRUE(f.player()->hasExitKey);
  EXPECT_EQ(stops, (std::vector<int>{1, 4})) << "walk 1 to the clue, then 3 to the key";
  EXPECT_FALSE(ui.hints->KeyHintOf(3)->activeSelf()) << "the key hides its marker";
}

TEST(GamePlayScene, EveryRootIsWokenAndTheManagersSurviveAReload) {
  GamePlayFixture f({.levelIndex = 3});
  f.harness().Step();
  ASSERT_NE(f.engine().meshExploder.get(), nullptr);
  // Plain pointers are kept from before the reload so the same addresses can be compared
  // afterwards; a manager replaced by the second load would differ.
  game::StorePanelController* store = game::StorePanelController::instance.get();
  game::SoundManager* sound = game::SoundManager::soundManager.get();
  ASSERT_NE(store, nullptr);
  ASSERT_NE(sound, nullptr);
  EXPECT_EQ(f.controller()->storePanelController, store);

  f.engine().scenes.LoadScene(game::kGamePlayBuildIndex);
  f.harness().Step();
  EXPECT_EQ(game::StorePanelController::instance.get(), store);
  EXPECT_EQ(game::SoundManager::soundManager.get(), sound);
  EXPECT_EQ(f.controller()->storePanelController, store);
  // Only presence is checked here, not identity: unlike the managers, the exploder may be a
  // different object after the load.
  EXPECT_NE(f.engine().meshExploder.get(), nullptr);
  // The scene's store buttons reach the surviving store.
  f.harness().prefs().SetInt("Coins", 60);
  ASSERT_TRUE(f.StepToObjectiveAndClose());
  ASSERT_TRUE(f.harness().Click(*f.ui()->store));
  ASSERT_TRUE(f.harness().Click(*f.harness().Get("Buy1Star").GetComponent<engine::Button>()));
  EXPECT_EQ(f.harness().prefs().GetInt("Stars"), 1);
}

TEST(GamePlayScene, InlineLevelPlaysWithTheAssetsTuning) {
  GamePlayOptions options;
  // The JSON gives levels and no tuning, so the dicePos check below shows that the absent part is
  // filled from the asset content.
  options.content = GamePlayFixture::ParseContent(R"({"levels": [{"tiles": [
      {"kind": "START_TILE"}, {"kind": "REWARD", "reward": "GEMS"}, {"kind": "KEY"},
      {"kind": "CLUE", "clue": "Door ahead"}, {"kind": "EXITDOOR"}]}]})");
  options.levelIndex = 0;
  GamePlayFixture f(std::move(options));
  EXPECT_EQ(f.content().tuning.dicePos, GamePlayFixture::AssetContent().tuning.dicePos);
  ASSERT_TRUE(f.StepToObjectiveAndClose());
  // Level 1 scripts its rolls: the first walks 5 tiles, round the ring of 5 back to the start.
  ASSERT_TRUE(f.RollAndWalk(5)) << f.lastError();
  EXPECT_EQ(f.currentTileIndex(), 0);
}

TEST(GamePlayScene, TwoTileLevelBuildsWhenTheRulesAreLifted) {
  GamePlayOptions options;
  options.content = GamePlayFixture::ContentWithLevel(
      GamePlayFixture::MakeLevel({GamePlayFixture::TileOf(game::TileType::START_TILE),
                                  GamePlayFixture::Clue("the only other tile")}));
  // This ring has neither a key nor an exit door; the content check is switched off so that it can
  // still be built.
  options.checkContent = false;
  GamePlayFixture f(std::move(options));
  f.harness().Step();
  game::Tile* a = f.tile(0);
  game::Tile* b = f.tile(1);
  ASSERT_NE(b, nullptr);
  // In a ring of two, the other tile is both the next and the previous neighbour, so both links of
  // a lead to b.
  EXPECT_EQ(a->nextNode, b);
  EXPECT_EQ(a->prevNode, b);
  EXPECT_EQ(b->nextNode, a);
  ASSERT_TRUE(f.StepToObjectiveAndClose());
  ASSERT_TRUE(f.RollAndWalk(1)) << f.lastError();
  EXPECT_EQ(f.currentTileIndex(), 1);
}

} // namespace

/*
 * Lands the piece on penalty tiles and checks what each penalty does to the piece, the energy bar,
 * the lock and the scene. LandOn rolls the piece from the start onto the tile and waits for the
 * pop-up; where there is one, the penalty is applied by its button, so the tests look at the state
 * around the press. On punishmentPopup button 0 accepts the penalty and button 1 asks for an
 * advertisement instead. Levels open with 10 energy cells and a roll costs one, which is why 9 is
 * the count after a landing.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/log/log.hpp"
#include "engine/net/reachability.hpp"
#include "engine/prefs/preference_store.hpp"
#include "game/board/rolling_dice.hpp"
#include "game/ui/animations.hpp"
#include "game/ui/popups.hpp"
#include "game/ui/readouts.hpp"
#include "game/ui/ui_text.hpp"
#include "tests/game/board/effects_test_support.hpp"

namespace {

using namespace effects_test;
using game::PunishmentType;

// Walks onto tile `at` and waits for the penalty's pop-up.
bool LandOn(GamePlayFixture& f, int at, game::UiPopUp* popup) {
  // The roll equals the tile index because the piece starts on tile 0, so this works once on a
  // fresh level and for a tile within one throw of the die.
  return f.StepToObjectiveAndClose() && f.RollAndWalk(at) && f.StepUntilOpen(popup, 5.0);
}

TEST(PunishmentTile, MovesBackTheNamedNumberOfTilesAsAFullWalk) {
  struct Case {
    PunishmentType type;
    const char* text;
    int back;
  };
  const Case cases[] = {{PunishmentType::MOVE_2_BACKWARDS, "Rolls down to 2 tiles", 2},
                        {PunishmentType::MOVE_4_BACKWARDS, "Rolls down to 4 tiles", 4},
                        {PunishmentType::MOVE_3_BACKWARDS, "Move back to 3 tiles", 3}};
  for (const Case& c : cases) {
    // The penalty on tile 5 of eight: back 2, 4 or 3 lands on 3, 1 or 2.
    auto f =
        Play({Start(), Plain(), Plain(), Plain(), Plain(), F::Punishment(c.type), Key(), Door()});
    ASSERT_TRUE(LandOn(*f, 5, f->ui()->popups->oneBtnPopUp)) << c.text;
    EXPECT_EQ(f->PopupText(f->ui()->popups->oneBtnPopUp), c.text);
    ASSERT_TRUE(f->ClickPopupButton(f->ui()->popups->oneBtnPopUp)) << f->lastError();
    // The press starts the walk as if the number had been rolled: the readout shows the steps, and
    // the walk costs a cell, 10 - 1 - 1 = 8.
    EXPECT_EQ(f->ui()->readouts->diceNumberText->text(), std::to_string(c.back));
    ASSERT_TRUE(f->harness().StepUntil([&] { return !f->player()->isWalking(); }, 20.0));
    EXPECT_EQ(f->currentTileIndex(), 5 - c.back) << c.text;
    EXPECT_EQ(Cells(*f), 8) << "the roll and the backward walk each use a cell";
  }
}

// LandOn is of no use here, as it waits for a pop-up. A few seconds are stepped instead, and coins
// and stars start above zero so that a loss would show.
TEST(PunishmentTile, LostAllRewardTakesNothingAndOpensNothing) {
  auto f = Play({Start(), F::Punishment(PunishmentType::LOST_ALL_REWARD, game::TextureType::GRASS),
                 Key(), Door()});
  f->engine().prefs().SetInt("Coins", 120);
  f->engine().prefs().SetInt("Stars", 7);
  ASSERT_TRUE(f->StepToObjectiveAndClose());
  ASSERT_TRUE(f->RollAndWalk(1)) << f->lastError();
  f->harness().StepSeconds(3.0);
  EXPECT_FALSE(f->IsOpen(f->ui()->popups->oneBtnPopUp));
  EXPECT_FALSE(f->IsOpen(f->ui()->popups->punishmentPopup));
  EXPECT_EQ(Coins(*f), 120);
  EXPECT_EQ(Stars(*f), 7);
  EXPECT_EQ(Cells(*f), 9);
  EXPECT_TRUE(f->tile(1)->isOccupied);
  EXPECT_EQ(f->player()->GrassEffect->playCount(), 1) << "the ground's effect plays";
}

TEST(PunishmentTile, AKindOutsideTheListIsLoggedWithItsTileAndDoesNothing) {
  auto f = Play({Start(), F::Punishment(PunishmentType::NONE), Key(), Door()});
  ASSERT_TRUE(f->StepToObjectiveAndClose());
  // The kind is overwritten on the live tile, after the level is built and before the landing
  // reads it. The log must then hold both the number and the tile's name.
  f->tile(1)->punishmentType = static_cast<PunishmentType>(42);
  ASSERT_TRUE(f->RollAndWalk(1)) << f->lastError();
  f->harness().StepSeconds(3.0);
  EXPECT_TRUE(f->harness().log().Contains("punishment type 42"));
  EXPECT_TRUE(f->harness().log().Contains(f->tile(1)->gameObject().name()));
  EXPECT_FALSE(f->IsOpen(f->ui()->popups->oneBtnPopUp));
  EXPECT_FALSE(f->IsOpen(f->ui()->popups->punishmentPopup));
}

TEST(PunishmentTile, EnergyHalfHalvesOnItsAcceptButton) {
  auto f = Play({Start(), F::Punishment(PunishmentType::ENERGY_GET_HALF), Key(), Door()});
  ASSERT_TRUE(LandOn(*f, 1, f->ui()->popups->punishmentPopup));
  EXPECT_EQ(f->PopupText(f->ui()->popups->punishmentPopup), "The energy will get half");
  EXPECT_EQ(Cells(*f), 9);
  ASSERT_TRUE(f->ClickPopupButton(f->ui()->popups->punishmentPopup, 0)) << f->lastError();
  // Halving rounds down: 9 / 2 = 4. The bar still held 9 while the pop-up was open, so the landing
  // itself halves nothing.
  EXPECT_EQ(Cells(*f), 4);
  EXPECT_TRUE(f->harness().log().Contains("4Your Energy Reduce"));
}

TEST(PunishmentTile, FreezeLocksForFifteenSecondsAndShowsTheCountdown) {
  auto f = Play({Start(), F::Punishment(PunishmentType::LOCK_15_SEC), Plain(), Key(), Door()});
  ASSERT_TRUE(LandOn(*f, 1, f->ui()->popups->punishmentPopup));
  EXPECT_EQ(f->PopupText(f->ui()->popups->punishmentPopup), "GAME IS STUCK FOR 15 SECONDS");
  ASSERT_TRUE(f->ClickPopupButton(f->ui()->popups->punishmentPopup, 0)) << f->lastError();
  game::GameController& gc = *f->controller();
  game::UiManager& ui = *f->ui();
  EXPECT_TRUE(gc.hasLocked);
  EXPECT_TRUE(ui.animations->freezingEffect->activeSelf());
  EXPECT_TRUE(ui.IceExploder->activeSelf());
  EXPECT_EQ(ui.readouts->timerBlock->dialogue->text(), "00:15");
  f->harness().StepSeconds(1.0);
  EXPECT_EQ(ui.readouts->timerBlock->dialogue->text(), "00:14");
  // The frost over the die refuses taps.
  f->ForceRoll(1);
  EXPECT_FALSE(f->TapDice());
  // The lock is checked on both sides of its end: 1 s and 13 s less a frame is just short of 14 s
  // and still locked, and 1 s and two frames more is just past 15 s and free.
  f->harness().StepSeconds(13.0 - 1.0 / 45.0);
  EXPECT_TRUE(gc.hasLocked);
  f->harness().StepSeconds(1.0 + 2.0 / 45.0);
  EXPECT_FALSE(gc.hasLocked);
  EXPECT_FALSE(ui.animations->freezingEffect->activeSelf());
  EXPECT_FALSE(gc.isDiceThrow) << "the freeze never releases a face by itself";
  // The pointing hint comes back 15.2 s after the press.
  ui.readouts->dicePointingCanvas->SetEnabled(false);
  // The clock stands at about 15.02 s after the press, so 0.2 s more passes the 15.2 s mark. The
  // canvas is switched off first so that only the re-arming can turn it on.
  f->harness().StepSeconds(0.2);
  EXPECT_TRUE(ui.readouts->dicePointingCanvas->enabled());
  ASSERT_TRUE(f->RollAndWalk(1)) << f->lastError();
}

TEST(PunishmentTile, OneMinuteLockHoldsPlayThenEndsWithoutAWalkNobodyRolled) {
  auto f = Play({Start(), F::Punishment(PunishmentType::LOCK_ONE_MINUTE), Plain(), Key(), Door()});
  ASSERT_TRUE(LandOn(*f, 1, f->ui()->popups->oneBtnPopUp));
  EXPECT_EQ(f->PopupText(f->ui()->popups->oneBtnPopUp), "The game will resume after 1 min");
  ASSERT_TRUE(f->ClickPopupButton(f->ui()->popups->oneBtnPopUp)) << f->lastError();
  game::GameController& gc = *f->controller();
  EXPECT_TRUE(gc.hasLocked);
  EXPECT_EQ(f->ui()->readouts->timerBlock->dialogue->text(), "01:00");
  f->ForceRoll(1);
  EXPECT_FALSE(f->TapDice()) << "the die refuses taps during the lock";
  // The lock is checked a frame short of 59 s and again about 62 s after the press, so its end may
  // fall anywhere between the two.
  f->harness().StepSeconds(59.0 - 1.0 / 45.0);
  EXPECT_TRUE(gc.hasLocked);
  // The lock ends; the face the die has rested on since the last walk is not read again.
  f->harness().StepSeconds(3.0);
  EXPECT_FALSE(gc.hasLocked);
  EXPECT_FALSE(f->ui()->animations->freezingEffect->activeSelf());
  EXPECT_FALSE(f->player()->doMove) << "a walk nobody rolled";
  // The landing roll was a 1. Reading that face again would take the piece to tile 2 and use a
  // cell, so tile 1 and 9 cells show that it was not read.
  EXPECT_EQ(f->currentTileIndex(), 1);
  EXPECT_EQ(f->energy()->currentEnergyCells, 9);
  // Play goes on with the next roll.
  ASSERT_TRUE(f->RollAndWalk(1)) << f->lastError();
  EXPECT_EQ(f->currentTileIndex(), 2);
}

TEST(PunishmentTile, MoveToStartEndsOnTheFirstTileFromAnyTile) {
  for (int at : {1, 3, 5}) {
    std::vector<game::TileContent> tiles = {Start(), Plain(), Plain(), Plain(),
                                            Plain(), Plain(), Key(),   Door()};
    // The value of at is both the roll and the tile replaced, so the first throw lands on the
    // penalty. The level keeps its eight tiles, with the key and the door beyond the tiles tried.
    tiles[static_cast<size_t>(at)] = F::Punishment(PunishmentType::MOVE_TO_START);
    auto f = Play(tiles, 1); // level 2: one button
    ASSERT_TRUE(LandOn(*f, at, f->ui()->popups->oneBtnPopUp)) << "from tile " << at;
    EXPECT_EQ(f->PopupText(f->ui()->popups->oneBtnPopUp),
              "You have to move back to the starting tile");
    ASSERT_TRUE(f->ClickPopupButton(f->ui()->popups->oneBtnPopUp)) << f->lastError();
    ASSERT_TRUE(f->harness().StepUntil([&] { return !f->player()->isWalking(); }, 30.0));
    EXPECT_EQ(f->currentTileIndex(), 0) << "from tile " << at;
  }
}

TEST(PunishmentTile, MoveToStartOffersTheAdvertisementAfterTheTutorials) {
  // From index 3 this penalty comes in punishmentPopup, where on level 2 it came in the one-button
  // pop-up. Accepting it with button 0 still takes the piece to tile 0.
  auto f = Play({Start(), Plain(), F::Punishment(PunishmentType::MOVE_TO_START), Key(), Door()}, 3);
  ASSERT_TRUE(LandOn(*f, 2, f->ui()->popups->punishmentPopup));
  EXPECT_FALSE(f->IsOpen(f->ui()->popups->oneBtnPopUp));
  ASSERT_TRUE(f->ClickPopupButton(f->ui()->popups->punishmentPopup, 0)) << f->lastError();
  ASSERT_TRUE(f->harness().StepUntil([&] { return !f->player()->isWalking(); }, 30.0));
  EXPECT_EQ(f->currentTileIndex(), 0);
}

TEST(PunishmentTile, GameOverLeavesForTheMainMenu) {
  auto f = Play({Start(), F::Punishment(PunishmentType::GAME_OVER), Key(), Door()});
  ASSERT_TRUE(LandOn(*f, 1, f->ui()->popups->punishmentPopup));
  EXPECT_EQ(f->PopupText(f->ui()->popups->punishmentPopup), "The game is over");
  // The fall has been triggered once by the time the pop-up is open, before the button is pressed;
  // the press itself leaves the scene.
  EXPECT_EQ(f->player()->playerAnimation->TriggerCount("IsFall"), 1);
  ASSERT_TRUE(f->ClickPopupButton(f->ui()->popups->punishmentPopup, 0)) << f->lastError();
  f->harness().Step(2);
  EXPECT_EQ(f->engine().scenes.activeSceneName(), "MainMenu");
}

TEST(PunishmentTile, RestartStartsTheSameLevelAfresh) {
  auto f = Play({Start(), F::Punishment(PunishmentType::GAME_RESTART), Key(), Door()});
  ASSERT_TRUE(LandOn(*f, 1, f->ui()->popups->punishmentPopup));
  EXPECT_EQ(f->PopupText(f->ui()->popups->punishmentPopup), "The game will restart");
  // The count of loads is taken before the press to prove exactly one reload; the scene name alone
  // would not tell, as it is GamePlay before and after. The controller is fetched again because
  // the reload makes a new one.
  const int loads = f->engine().scenes.loadsCompleted();
  ASSERT_TRUE(f->ClickPopupButton(f->ui()->popups->punishmentPopup, 0)) << f->lastError();
  f->harness().Step(2);
  EXPECT_EQ(f->engine().scenes.loadsCompleted(), loads + 1);
  EXPECT_EQ(f->engine().scenes.activeSceneName(), "GamePlay");
  ASSERT_NE(f->controller(), nullptr);
  EXPECT_EQ(f->controller()->levelnumber, 4);
  EXPECT_FALSE(f->controller()->isGameStarted) << "a fresh controller waits for its objective";
  EXPECT_EQ(Cells(*f), 10);
  EXPECT_EQ(f->currentTileIndex(), 0);
}

TEST(PunishmentTile, SkippedByAdvertisementLeavesThePieceOnItsTile) {
  auto f =
      Play({Start(), F::Punishment(PunishmentType::LOCK_15_SEC), Plain(), Plain(), Key(), Door()});
  // Button 1 needs a connection, without which it shows a notice. The direct call to
  // ClosePunishmentPopup below takes the place of the advertisement's end, and hasLocked shows
  // that the freeze did not start.
  f->engine().network.Force(true);
  ASSERT_TRUE(LandOn(*f, 1, f->ui()->popups->punishmentPopup));
  ASSERT_TRUE(f->ClickPopupButton(f->ui()->popups->punishmentPopup, 1)) << f->lastError();
  EXPECT_TRUE(f->IsOpen(f->ui()->popups->punishmentPopup))
      << "the pop-up waits for the advertisement";
  // The rewarded advertisement closes: its completion closes the pop-up.
  f->player()->ClosePunishmentPopup();
  EXPECT_FALSE(f->IsOpen(f->ui()->popups->punishmentPopup));
  EXPECT_FALSE(f->controller()->hasLocked);
  EXPECT_TRUE(f->player()->playerAnimation->GetBool("IsIdle"));
  EXPECT_EQ(f->currentTileIndex(), 1);
  EXPECT_TRUE(f->tile(1)->isOccupied) << "landing there again does nothing";
}

TEST(PunishmentTile, AdvertisementButtonWithoutInternetShowsTheNotice) {
  // The notice does not replace the penalty's pop-up, so failing to get an advertisement does not
  // let the player off.
  auto f = Play({Start(), F::Punishment(PunishmentType::GAME_RESTART), Key(), Door()});
  f->engine().network.Force(false);
  ASSERT_TRUE(LandOn(*f, 1, f->ui()->popups->punishmentPopup));
  ASSERT_TRUE(f->ClickPopupButton(f->ui()->popups->punishmentPopup, 1)) << f->lastError();
  EXPECT_TRUE(f->IsOpen(f->ui()->popups->oneBtnPopUp));
  EXPECT_EQ(f->PopupText(f->ui()->popups->oneBtnPopUp), "OOPS! INTERNET CONNECTION IS REQUIRED");
  EXPECT_TRUE(f->IsOpen(f->ui()->popups->punishmentPopup));
}

} // namespace

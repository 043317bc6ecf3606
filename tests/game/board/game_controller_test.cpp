/*
 * Checks how the game controller sets a level up and runs its opening. The constructor of Board
 * loads the scene, so the tests of the tile ring, the level index and the cameras can look at the
 * result at once. The later ones step frame by frame to the objective pop-up 3.5 s in, press its
 * button to start play, and check what is switched on or off. The rest call single controller
 * methods and check the screen, the log and the analytics events.
 */
#include "game/board/game_controller.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/scene_object.hpp"
#include "game/ui/hints.hpp"
#include "game/ui/popups.hpp"
#include "game/ui/readouts.hpp"
#include "tests/game/board/board_fixture.hpp"
#include "tests/support/gameplay_fixture.hpp"

namespace {

using board_test::Board;
using board_test::BoardOptions;
using board_test::FramesFor;

// The starting level is a zero-based index, so Levels(5, 2) plays level 3 of five.
BoardOptions Levels(int count, int startingLevel) {
  BoardOptions o;
  o.levelCount = count;
  o.tilesPerLevel = 3;
  o.startingLevel = startingLevel;
  return o;
}

// ---- creation ----

TEST(GameController, CreationFixesTheFrameRateAndRegisters) {
  Board b;
  // The frame counts in these tests rest on this rate: FramesFor turns seconds into frames at 45 a
  // second.
  EXPECT_EQ(b.engine().targetFrameRate, 45);
  EXPECT_EQ(game::GameController::Instance.get(), b.gc);
}

TEST(GameController, SecondControllerRemovesItsOwnObject) {
  BoardOptions o;
  o.controllers = 2;
  Board b(o);
  EXPECT_EQ(game::GameController::Instance.get(), b.gc);
  // The extra controller takes its whole object out of the scene, while the first stays registered
  // as the instance.
  EXPECT_EQ(b.h.Find("GameController2"), nullptr);
  ASSERT_NE(b.h.Find("GameController"), nullptr);
  // The first one still sets the level up, and only it: the level starts once.
  EXPECT_EQ(b.player->currentTile, &b.T(0));
  EXPECT_EQ(
      std::count(b.analytics->progression.begin(), b.analytics->progression.end(), "Start:Level1"),
      1);
}

// ---- the ring ----

TEST(GameController, SetTilesLinksTheLevelIntoARing) {
  BoardOptions o;
  o.tilesPerLevel = 5;
  Board b(o);
  const auto& t = b.gc->currentLevel->tiles;
  for (size_t i = 0; i < t.size(); ++i) {
    // The remainder closes the ring: of five tiles, tile 4 is followed by (4 + 1) % 5 = 0.
    EXPECT_EQ(t[i]->nextNode, t[(i + 1) % t.size()]) << "tile " << i;
    // The size is added before 1 is taken away because i is unsigned and 0 - 1 would wrap. Tile 0
    // gives (0 + 5 - 1) % 5 = 4.
    EXPECT_EQ(t[i]->prevNode, t[(i + t.size() - 1) % t.size()]) << "tile " << i;
  }
  const game::Tile* walk = t[0];
  for (size_t i = 0; i < t.size(); ++i)
    walk = walk->nextNode;
  EXPECT_EQ(walk, t[0]);
  EXPECT_EQ(t[0]->prevNode, t[4]);
}

TEST(GameController, TwoTilesAreEachOthersNeighbours) {
  BoardOptions o;
  // The smallest ring there is: both directions from a tile lead to the same neighbour.
  o.tilesPerLevel = 2;
  Board b(o);
  EXPECT_EQ(b.T(0).nextNode, &b.T(1));
  EXPECT_EQ(b.T(0).prevNode, &b.T(1));
  EXPECT_EQ(b.T(1).nextNode, &b.T(0));
  EXPECT_EQ(b.T(1).prevNode, &b.T(0));
}

TEST(GameController, PieceStartsOnTheFirstTileWithoutALanding) {
  Board b;
  // Ten frames give a landing time to show itself, if setting the piece down had started one.
  b.h.Step(10);
  EXPECT_EQ(b.player->currentTile, &b.T(0));
  const engine::vec3 at = b.player->gameObject().WorldPosition();
  const engine::vec3 tile = b.T(0).gameObject().WorldPosition();
  // Only x and z are compared; the piece may stand at another height than the tile.
  EXPECT_FLOAT_EQ(at.x, tile.x);
  EXPECT_FLOAT_EQ(at.z, tile.z);
  EXPECT_FALSE(b.T(0).isOccupied);
  EXPECT_FALSE(b.T(0).unlockTiles->activeSelf());
  EXPECT_FALSE(b.player->doMove);
}

TEST(GameController, LevelOfOneTileIsReportedAndNotLinked) {
  BoardOptions o;
  // A single tile would be its own neighbour, so set-up stops before linking. The piece's tile and
  // the tile's links stay null, and the frames that follow have to cope with that.
  o.tilesPerLevel = 1;
  Board b(o);
  EXPECT_TRUE(b.h.log().Contains("cannot be set up"));
  EXPECT_EQ(b.player->currentTile, nullptr);
  EXPECT_EQ(b.T(0).nextNode, nullptr);
  b.h.Step(10); // and nothing breaks on the frames after
}

TEST(GameController, SceneWithoutLevelsIsReported) {
  BoardOptions o;
  o.levelCount = 0;
  Board b(o);
  EXPECT_TRUE(b.h.log().Contains("no levels"));
  EXPECT_EQ(b.gc->currentLevel, nullptr);
  b.h.Step(10);
}

// ---- the level index ----

TEST(GameController, WithoutAStoredIndexLevelOneIsPlayed) {
  Board b;
  EXPECT_EQ(b.gc->startingLevel, 0);
  // The level number shown and reported is the index plus one.
  EXPECT_EQ(b.gc->levelnumber, 1);
  EXPECT_EQ(b.gc->currentLevel, b.levels[0]);
}

struct IndexCase {
  // Zero-based, while levelnumber and the event names count from 1.
  int index;
  float fieldOfView;
  bool levelOneCameras; // switched 1 s in
  bool levelTwoCameras; // switched at once
};

TEST(GameController, LevelIndexSetsFieldOfViewIslandAndCameras) {
  // The change falls between index 2 and index 3, that is, from level 4 on. Both fields of view
  // differ from the 50 the scene gives, so the controller must have set them.
  const IndexCase cases[] = {
      {0, 38.55f, true, false}, {1, 38.55f, true, false}, {2, 38.55f, true, false},
      {3, 47.19f, false, true}, {4, 47.19f, false, true}, {5, 47.19f, false, true},
      {6, 47.19f, false, true}, // every later level is framed like the fourth
  };
  for (const IndexCase& c : cases) {
    SCOPED_TRACE("index " + std::to_string(c.index));
    // Seven levels make index 6 a real one, so none of the cases is moved to a nearer level.
    Board b(Levels(7, c.index));
    EXPECT_EQ(b.gc->levelnumber, c.index + 1);
    EXPECT_EQ(b.gc->currentLevel, b.levels[static_cast<size_t>(c.index)]);
    const std::string number = std::to_string(c.index + 1);
    // The whole list is compared, so a second progression event of whatever kind would fail here.
    EXPECT_EQ(b.analytics->progression, std::vector<std::string>{"Start:Level" + number});
    EXPECT_EQ(b.analytics->DesignCount("Gameplay:Episode1:Level" + number), 1u);
    EXPECT_FLOAT_EQ(b.cameraSettings->horizontalFoV, c.fieldOfView);
    for (size_t i = 0; i < b.diceLands.size(); ++i)
      EXPECT_EQ(b.diceLands[i]->activeSelf(), static_cast<int>(i) == c.index) << "island " << i;
    for (size_t i = 0; i < b.levels.size(); ++i) {
      EXPECT_EQ(b.levels[i]->gameObject().activeSelf(), static_cast<int>(i) == c.index)
          << "level " << i;
    }
    EXPECT_EQ(b.levelTwoCam->gameObject().activeSelf(), c.levelTwoCameras);
    b.h.Step(FramesFor(1.0) - 1);
    // One frame before the second is up, indices 0 to 2 still have the player camera at 10, while
    // the later ones have already dropped it to 0.
    EXPECT_EQ(b.playerCam->priority, c.levelTwoCameras ? 0 : 10) << "before one second";
    b.h.Step(1);
    // Each case sets one of the two camera flags, so from this frame on 0 is expected here and 1
    // for the environment camera.
    EXPECT_EQ(b.playerCam->priority, c.levelOneCameras || c.levelTwoCameras ? 0 : 10);
    // The level-two cameras hand over to the environment camera half a second in.
    EXPECT_EQ(b.environmentCam->priority, c.levelOneCameras || c.levelTwoCameras ? 1 : 5);
  }
}

TEST(GameController, StoredIndexOutsideTheLevelsPlaysTheNearestOneAndHealsIt) {
  const struct {
    int stored;
    // With two levels the valid indices are 0 and 1: 9 and 2 both come down to 1, and -3 comes up
    // to 0. 2 is the first index past the end.
    int played;
  } cases[] = {{9, 1}, {2, 1}, {-3, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE("stored " + std::to_string(c.stored));
    Board b(Levels(2, c.stored));
    EXPECT_EQ(b.gc->startingLevel, c.played);
    EXPECT_EQ(b.gc->levelnumber, c.played + 1);
    EXPECT_EQ(b.gc->currentLevel, b.levels[static_cast<size_t>(c.played)]);
    EXPECT_EQ(b.player->currentTile, &b.T(0));
    // Lines are counted by the key they mention, not by their full text: one start must report the
    // bad value exactly once.
    size_t lines = 0;
    for (const auto& line : b.h.log().Lines())
      lines += line.find("STARTING_LEVEL") != std::string::npos ? 1 : 0;
    EXPECT_EQ(lines, 1u);
    // Written back, so the next start (and the menu) plays on from a real level.
    EXPECT_EQ(b.h.prefs().GetInt("STARTING_LEVEL"), c.played);
  }
}

TEST(GameController, StoredIndexThatIsNoWholeNumberPlaysTheFirstLevelAndHealsIt) {
  // BoardOptions can only store a whole number, so this test takes the other fixture and holds the
  // loading back until the text is in place.
  testing_support::GamePlayFixture f({.storeLevelIndex = false, .load = false});
  f.engine().prefs().SetString("STARTING_LEVEL", "3");
  f.Load();
  f.harness().Step();
  ASSERT_NE(f.controller(), nullptr);
  // Were the text "3" read as a number, level 4 would be played.
  EXPECT_EQ(f.controller()->levelnumber, 1);
  // The fallback of -1 tells a written 0 from a key that is missing or still text.
  EXPECT_EQ(f.engine().prefs().GetInt("STARTING_LEVEL", -1), 0);
}

TEST(GameController, HeadsUpShowsTheSavedTotals) {
  BoardOptions o;
  o.storedCoins = 120;
  o.storedStars = 7;
  Board b(o);
  EXPECT_EQ(b.ui->readouts->coinsNum->text(), "120");
  EXPECT_EQ(b.ui->readouts->starNum->text(), "7");
}

// ---- the level-start timeline ----

TEST(GameController, ObjectivePopUpOpensThreeAndAHalfSecondsIn) {
  Board b;
  EXPECT_TRUE(b.ui->BackgroundOverlayForDice->activeSelf());
  // 3.5 s is 157.5 frames: on frame 157 everything must still be hidden, and frame 158 opens the
  // pop-up.
  b.h.Step(FramesFor(3.5) - 1);
  EXPECT_FALSE(b.IsOpen(b.ui->popups->oneBtnPopUp));
  EXPECT_FALSE(b.gc->uiCanvas->gameObject().activeSelf());
  EXPECT_FALSE(b.dicePlatform->activeSelf());
  b.h.Step(1);
  ASSERT_TRUE(b.IsOpen(b.ui->popups->oneBtnPopUp));
  EXPECT_EQ(b.ui->popups->oneBtnPopUp->infoText->text(), "Roll the dice for Player Movement");
  EXPECT_TRUE(b.gc->uiCanvas->gameObject().activeSelf());
  EXPECT_TRUE(b.dicePlatform->activeSelf());
  // The overlay that covered the die from the start goes in the same frame in which the platform
  // appears.
  EXPECT_FALSE(b.ui->BackgroundOverlayForDice->activeSelf());
  EXPECT_FALSE(b.gc->isGameStarted);
}

TEST(GameController, DiceCannotRollBeforeTheObjectiveButton) {
  BoardOptions o;
  o.startingLevel = 3;
  Board b(o);
  ASSERT_TRUE(b.h.StepUntil([&] { return b.IsOpen(b.ui->popups->oneBtnPopUp); }));
  // This tap lands while the objective pop-up is open, so it must neither count as a roll nor
  // start one.
  b.TapDice();
  EXPECT_EQ(b.dice->diceCount(), 0);
  EXPECT_FALSE(b.dice->isRolling);
  EXPECT_TRUE(b.dice->canRoll) << "the pop-up holds the die: refused before the cooldown";

  b.PressObjective();
  EXPECT_TRUE(b.gc->isGameStarted);
  EXPECT_FALSE(b.IsOpen(b.ui->popups->oneBtnPopUp));
  EXPECT_FALSE(b.ui->objectiveBg->activeSelf());
  EXPECT_TRUE(b.gc->levelOneBg->activeSelf());
  EXPECT_TRUE(b.ui->readouts->dicePointingCanvas->enabled());
  b.h.StepSeconds(1.0);
  b.TapDice();
  EXPECT_EQ(b.dice->diceCount(), 1);
}

// What the hint controls must show one frame after the objective button, by one-based level
// number.
struct ObjectiveCase {
  int levelnumber;
  bool hintWithAd;
  bool hintButton;
  bool hintIntroduction;
};

TEST(GameController, ObjectiveButtonSetsTheHintButtonsPerLevel) {
  // Level 3 alone introduces the plain hint button; from level 4 on the one with an advertisement
  // takes its place, and levels 1 and 2 have neither.
  const ObjectiveCase cases[] = {
      {1, false, false, false}, {2, false, false, false}, {3, false, true, true},
      {4, true, false, false},  {5, true, false, false},
  };
  for (const ObjectiveCase& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.levelnumber));
    Board b(Levels(5, c.levelnumber - 1));
    ASSERT_TRUE(b.h.StepUntil([&] { return b.IsOpen(b.ui->popups->oneBtnPopUp); }));
    // The plain button starts on and the advertisement one opposite to what is expected, so a
    // false for the first, and either value for the second, has to come from the controller.
    b.ui->hints->HintButton->SetActive(true);
    b.ui->hints->hintBtnWithAd->gameObject().SetActive(!c.hintWithAd);
    b.PressObjective();
    b.h.Step();
    EXPECT_EQ(b.ui->hints->hintBtnWithAd->gameObject().activeSelf(), c.hintWithAd);
    EXPECT_EQ(b.ui->hints->HintButton->activeSelf(), c.hintButton);
    EXPECT_EQ(b.ui->hints->blackscreen->activeSelf(), c.hintIntroduction);
  }
}

TEST(GameController, LevelOneOverlayShowsOneFrameAfterTheObjective) {
  Board b;
  ASSERT_TRUE(b.h.StepUntil([&] { return b.IsOpen(b.ui->popups->oneBtnPopUp); }));
  b.PressObjective();
  // Right after the button the old screen is still up; the swap of header and footer for the
  // overlay waits for the next frame.
  EXPECT_FALSE(b.ui->overlay->activeSelf());
  EXPECT_TRUE(b.ui->header->activeSelf());
  b.h.Step();
  EXPECT_TRUE(b.ui->overlay->activeSelf());
  EXPECT_TRUE(b.ui->backgroundOverlay->activeSelf());
  EXPECT_FALSE(b.ui->header->activeSelf());
  EXPECT_FALSE(b.ui->footer->activeSelf());
}

// ---- services ----

TEST(GameController, NoInternetNoticeOpensOnceAtATime) {
  Board b;
  b.gc->OnInternetConnectionFailed();
  // The second call finds the notice open and must leave no trace: one log line and one event for
  // two failures.
  b.gc->OnInternetConnectionFailed();
  ASSERT_TRUE(b.IsOpen(b.ui->popups->oneBtnPopUp));
  EXPECT_EQ(b.ui->popups->oneBtnPopUp->infoText->text(), "OOPS! INTERNET CONNECTION IS REQUIRED");
  EXPECT_EQ(b.LogCount("No internet connection"), 1u);
  // The event name has to match letter for letter, in this spelling.
  EXPECT_EQ(b.analytics->DesignCount("Gameplay:No_Internt_Popup"), 1u);

  b.ui->popups->oneBtnPopUp->btnOne->onClick.Invoke();
  EXPECT_FALSE(b.IsOpen(b.ui->popups->oneBtnPopUp));
  EXPECT_FALSE(b.ui->objectiveBg->activeSelf());
  b.gc->OnInternetConnectionFailed();
  EXPECT_EQ(b.LogCount("No internet connection"), 2u) << "a closed notice may open again";
}

TEST(GameController, NoInternetNoticeWaitsBehindAnyOpenOneButtonPopUp) {
  Board b;
  ASSERT_TRUE(b.h.StepUntil([&] { return b.IsOpen(b.ui->popups->oneBtnPopUp); }));
  // The notice shares the one-button pop-up with the objective. Opening it now would overwrite the
  // objective's text, so the call does nothing, not even log.
  b.gc->OnInternetConnectionFailed();
  EXPECT_EQ(b.ui->popups->oneBtnPopUp->infoText->text(), "Roll the dice for Player Movement");
  EXPECT_EQ(b.LogCount("No internet connection"), 0u);
  EXPECT_EQ(b.analytics->DesignCount("Gameplay:No_Internt_Popup"), 0u);
}

TEST(GameController, PointingHintSwitchesAfterItsDelayWhateverIsOpen) {
  Board b;
  ASSERT_TRUE(b.h.StepUntil([&] { return b.IsOpen(b.ui->popups->oneBtnPopUp); }));
  b.ui->readouts->dicePointingCanvas->SetEnabled(false);
  b.gc->EnablePointingCanvas(true, 1.0f);
  b.h.Step(FramesFor(1.0) - 1);
  EXPECT_FALSE(b.ui->readouts->dicePointingCanvas->enabled());
  b.h.Step(1);
  EXPECT_TRUE(b.ui->readouts->dicePointingCanvas->enabled());
}

TEST(GameController, EachPendingPointingSwitchActsInTurn) {
  Board b;
  b.ui->readouts->dicePointingCanvas->SetEnabled(true);
  b.gc->EnablePointingCanvas(false, 0.5f);
  // Both requests are made in the same frame, and the later one must not cancel the earlier.
  b.gc->EnablePointingCanvas(true, 1.0f);
  b.h.Step(FramesFor(0.5));
  EXPECT_FALSE(b.ui->readouts->dicePointingCanvas->enabled());
  // Both delays run from the same start, so only the rest of the second is stepped: 45 - 23 = 22
  // frames.
  b.h.Step(FramesFor(1.0) - FramesFor(0.5));
  EXPECT_TRUE(b.ui->readouts->dicePointingCanvas->enabled());
}

TEST(GameController, ClosingTheKeyFoundPopUpShowsTheKeyAndThePlatform) {
  Board b;
  // The piece's flag and the pop-up are set by hand, without a walk to a key tile. Closing clears
  // this flag but shows the screen's own keyFound object, two different things of one name.
  b.player->keyFound = true;
  b.ui->popups->keyFoundPopUp->SetActive(true);
  b.gc->ClosekeyFoundPopUp();
  EXPECT_FALSE(b.player->keyFound);
  EXPECT_FALSE(b.ui->popups->keyFoundPopUp->activeSelf());
  EXPECT_FALSE(b.ui->keyNotFound->activeSelf());
  EXPECT_TRUE(b.ui->keyFound->activeSelf());
  EXPECT_TRUE(b.dicePlatform->activeSelf());
}

TEST(GameController, OverlaySwitchWaitsItsDelay) {
  Board b;
  b.ui->overlay->SetActive(true);
  b.ui->header->SetActive(false);
  // After the delay come the overlay's state and then one state for both header and footer. The
  // overlay and header start out the other way round, so the switch is visible.
  b.gc->SetOverlay(0.2f, false, true);
  b.h.Step(FramesFor(0.2) - 1);
  EXPECT_TRUE(b.ui->overlay->activeSelf());
  b.h.Step(1);
  EXPECT_FALSE(b.ui->overlay->activeSelf());
  EXPECT_TRUE(b.ui->header->activeSelf());
  EXPECT_TRUE(b.ui->footer->activeSelf());
}

TEST(GameController, PlayerMoveShowsTheNumberAndUsesOneCell) {
  Board b;
  // Raised first, so that the check below sees the move clear it.
  b.gc->isDiceThrow = true;
  b.gc->OnPlayerMove("4");
  EXPECT_FALSE(b.gc->isDiceThrow);
  EXPECT_EQ(b.ui->readouts->diceNumberText->text(), "4");
  // A move costs one cell whatever number was rolled: a 4 takes the bar from 10 to 9, not to 6.
  EXPECT_EQ(b.energy->currentEnergyCells, 9);
}

TEST(GameController, TheHintAdvertisementsCompletionClosesThePopUp) {
  Board b;
  b.ui->popups->hintPopup->SetActive(true);
  // The completion is called directly, so no advertisement has to run.
  b.gc->CloseHintPopup();
  EXPECT_FALSE(b.ui->popups->hintPopup->activeSelf());
}

} // namespace

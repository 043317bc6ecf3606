/*
 * Drives the die through whole rolls and checks the path from tap to walk: the tap passes a series
 * of refusals, the die spins and lands, the isDiceThrow flag releases it, and the reading zone
 * turns the face that is down into steps for the player. What happens between landing and release
 * depends on the level: the scripted early levels release by their own rules, while from level 4 a
 * first landing opens a re-roll window. The tests count exact frames, so one extra step between
 * two checks can change what they prove.
 */
#include "game/board/rolling_dice.hpp"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/scene_object.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/ui/ui_elements.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/ui/hints.hpp"
#include "game/ui/modal_stack.hpp"
#include "game/ui/readouts.hpp"
#include "tests/game/board/board_fixture.hpp"
#include "tests/support/gameplay_fixture.hpp"

namespace {

using board_test::Board;
using board_test::BoardOptions;
using board_test::FramesFor;
using game::DiceCheckZoneScript;

// Takes the level number a player sees, counted from 1, and converts it to the index the fixture
// wants: Level(4) starts at index 3. Six levels exist in all, so levelnumber must stay within 1 to
// 6.
BoardOptions Level(int levelnumber, int tiles = 8) {
  BoardOptions o;
  o.levelCount = 6;
  o.tilesPerLevel = tiles;
  o.startingLevel = levelnumber - 1;
  return o;
}

// Taps and steps until the roll has landed; returns the frames it took.
int RollAndLand(Board& b) {
  b.TapDice();
  EXPECT_TRUE(b.dice->isRolling) << "the tap did not start a roll";
  int frames = 0;
  // The limit ends the loop if a roll never lands. A refused tap only records a failure above,
  // because EXPECT_TRUE does not stop the test, and the function then returns 0 frames.
  while (b.dice->isRolling && frames < 200) {
    b.h.Step();
    ++frames;
  }
  return frames;
}

// ---- the reading zone ----

TEST(DiceCheckZoneScript, FaceNamesMapToTheTilesWalked) {
  // The face numbers are not the steps walked: Side2 walks 5 and Side5 walks 2. A name that is no
  // face gives 0, and the match is case-sensitive, so "side1" gives 0 as well.
  const std::pair<const char*, int> cases[] = {
      {"Side1", 1}, {"Side2", 5}, {"Side3", 4}, {"Side4", 3}, {"Side5", 2},
      {"Side6", 6}, {"Dice", 0},  {"side1", 0}, {"Side7", 0}, {"", 0},
  };
  for (const auto& [name, value] : cases)
    EXPECT_EQ(DiceCheckZoneScript::ValueOfFace(name), value) << name;
}

TEST(DiceCheckZoneScript, ReadFaceWalksTheNumberItShows) {
  // "Side1" .. "Side6" walk 1, 5, 4, 3, 2 and 6 tiles.
  const int steps[6] = {1, 5, 4, 3, 2, 6};
  Board b(Level(4));
  for (size_t k = 0; k < 6; ++k) {
    SCOPED_TRACE("Side" + std::to_string(k + 1));
    // Starting each face from tile 0 makes the index reached equal to the steps walked. The
    // longest walk, 6 steps, still fits the 8 tiles of the level.
    b.PlacePieceOn(0);
    b.RestDiceOn(k);
    ASSERT_EQ(b.DownFace(), "Side" + std::to_string(k + 1)) << "fixture: pos[k] rests Side(k+1)";
    // Setting the flag by hand stands in for a finished roll. The next frame consumes it, so one
    // release gives one walk.
    b.gc->isDiceThrow = true;
    b.h.Step();
    EXPECT_FALSE(b.gc->isDiceThrow);
    EXPECT_TRUE(b.player->doMove);
    EXPECT_EQ(b.ui->readouts->diceNumberText->text(), std::to_string(steps[k]));
    ASSERT_TRUE(b.StepUntilIdle());
    EXPECT_EQ(b.IndexOf(b.player->currentTile), static_cast<size_t>(steps[k]));
  }
}

TEST(DiceCheckZoneScript, NothingIsReadUntilTheRollIsReleased) {
  Board b(Level(4));
  // The die lies at rest for a whole second, yet without the flag no walk starts and all ten
  // energy cells remain.
  b.h.Step(FramesFor(1.0));
  EXPECT_FALSE(b.player->doMove);
  EXPECT_EQ(b.player->currentTile, &b.T(0));
  EXPECT_EQ(b.energy->currentEnergyCells, 10);
}

TEST(DiceCheckZoneScript, FaceReleasedDuringAWalkIsReadWhenTheWalkEnds) {
  BoardOptions o = Level(4);
  o.agentSpeed = 4.0f;
  Board b(o);
  // This walk must outlast the ten frames stepped below, or the check that the release is held
  // back during a walk would prove nothing.
  b.player->MovePlayer(3, game::MovementType::FORWARD);
  b.h.Step(5);
  ASSERT_TRUE(b.player->isWalking());
  b.gc->isDiceThrow = true; // a lock count ends while the piece walks
  b.h.Step(5);
  EXPECT_TRUE(b.gc->isDiceThrow) << "read while the piece walks";
  EXPECT_EQ(b.energy->currentEnergyCells, 9) << "only the first walk used a cell";
  ASSERT_TRUE(b.h.StepUntil([&] { return !b.player->isWalking(); }));
  EXPECT_EQ(b.IndexOf(b.player->currentTile), 3u);
  // The held release is read on the first frame after the walk. The piece then goes from tile 3 to
  // tile 4, one step for Side1.
  b.h.Step();
  // The die rests on Side1: one step more once the first walk is over.
  EXPECT_FALSE(b.gc->isDiceThrow);
  EXPECT_TRUE(b.player->doMove);
  ASSERT_TRUE(b.StepUntilIdle());
  EXPECT_EQ(b.IndexOf(b.player->currentTile), 4u);
}

TEST(RollingDice, EveryOpenScreenHoldsTheDieWhicheverClosesFirst) {
  Board b(Level(4));
  b.StartPlay();
  auto& first = b.engine().CreateObject("ScreenA");
  first.AddComponent<game::GameScreen>().kind = game::ScreenKind::EnergyFinished;
  auto& second = b.engine().CreateObject("ScreenB");
  second.AddComponent<game::GameScreen>().kind = game::ScreenKind::Notice;
  b.TapDice();
  // The screen check comes before the cooldown starts, so the taps below need no waiting time
  // between them.
  EXPECT_TRUE(b.dice->canRoll) << "refused before the cooldown";
  EXPECT_EQ(b.dice->diceCount(), 0);
  for (engine::SceneObject* closing : {&first, &second}) {
    SCOPED_TRACE(closing->name());
    // Each pass leaves exactly one screen open. The first closes ScreenA with ScreenB showing; the
    // second closes ScreenB and opens ScreenA again. A hold that was dropped as soon as either
    // screen closed would fail in one of the passes.
    closing->SetActive(false);
    first.SetActive(closing == &second); // the other one shows, opened again if need be
    second.SetActive(closing == &first);
    EXPECT_TRUE(game::ScreensHoldTheDie(b.engine()));
    EXPECT_STREQ(b.dice->TurnRefusal(), "a pop-up or screen is open");
    b.TapDice();
    EXPECT_EQ(b.dice->diceCount(), 0) << "the screen left open still holds the die";
  }
  first.SetActive(false);
  second.SetActive(false);
  EXPECT_FALSE(game::ScreensHoldTheDie(b.engine()));
  b.TapDice();
  EXPECT_EQ(b.dice->diceCount(), 1);
}

// ---- the tap checks ----

TEST(RollingDice, RollTakesOneAndAHalfSecondsWithTheSoundAtThreeTenths) {
  Board b(Level(4));
  b.StartPlay();
  b.TapDice();
  EXPECT_TRUE(b.ui->BackgroundOverlayForDice->activeSelf());
  EXPECT_EQ(b.analytics->DesignCount("Gameplay:Level_Number4:Dice_Roll_Count_1"), 1u);
  // Stopping one frame short and then stepping a single frame pins the sound to an exact frame.
  // The landing is pinned the same way below, at 0.3 + 1.2 = 1.5 seconds.
  b.h.Step(FramesFor(0.3) - 1);
  EXPECT_EQ(b.DiceSounds(), 0);
  b.h.Step(1);
  EXPECT_EQ(b.DiceSounds(), 1);
  EXPECT_EQ(b.dice->audioSource->clip, b.dice->diceSound);
  ASSERT_NE(b.dice->rb(), nullptr);
  EXPECT_TRUE(b.dice->rb()->isKinematic);
  // When the sound plays the die is already lifted to height 4. It is back near the ground only
  // 0.3 seconds after isRolling clears, so the end of the roll is not the end of the drop.
  EXPECT_NEAR(b.dice->gameObject().localPosition.y, 4.0f, 1e-3f);
  EXPECT_TRUE(b.dice->diceThrow);
  b.h.Step(FramesFor(1.2) - 1);
  EXPECT_TRUE(b.dice->isRolling);
  b.h.Step(1);
  EXPECT_FALSE(b.dice->isRolling);
  EXPECT_FALSE(b.ui->BackgroundOverlayForDice->activeSelf());
  b.h.Step(FramesFor(0.3));
  EXPECT_NEAR(b.dice->gameObject().localPosition.y, 0.01f, 1e-3f);
}

TEST(RollingDice, CooldownLastsOneSecondAndARefusedTapDoesNotExtendIt) {
  Board b(Level(4));
  b.StartPlay();
  b.TapDice();
  ASSERT_FALSE(b.dice->canRoll);
  b.h.Step(29);
  b.TapDice(); // the 30th frame after the first tap
  EXPECT_EQ(b.dice->diceCount(), 1);
  // The refused tap takes up one frame itself: 29 + 1 + (N - 31) is N - 1 frames, one short of a
  // second of N frames. Had that tap restarted the cooldown, canRoll would still be false after
  // the last step.
  b.h.Step(FramesFor(1.0) - 31);
  EXPECT_FALSE(b.dice->canRoll);
  b.h.Step(1);
  EXPECT_TRUE(b.dice->canRoll);
}

TEST(RollingDice, FreezingTileRefusesTapsWithoutACooldown) {
  Board b(Level(4));
  b.StartPlay();
  b.freezingTile->SetActive(true);
  b.TapDice();
  // The freeze is checked before the cooldown begins, which is why the tap right after the tile is
  // hidden can roll at once.
  EXPECT_TRUE(b.dice->canRoll);
  EXPECT_EQ(b.dice->diceCount(), 0);
  b.freezingTile->SetActive(false);
  b.TapDice();
  EXPECT_EQ(b.dice->diceCount(), 1);
}

TEST(RollingDice, TapsAreRefusedForTheWholeRoll) {
  Board b(Level(4));
  b.StartPlay();
  b.TapDice();
  // 1.2 seconds lies between the end of the cooldown at 1.0 and the landing at 1.5, so only the
  // rolling check is left to refuse the tap.
  b.h.Step(FramesFor(1.2)); // past the cooldown, the die still in the air
  ASSERT_TRUE(b.dice->canRoll);
  ASSERT_TRUE(b.dice->isRolling);
  b.TapDice();
  EXPECT_EQ(b.dice->diceCount(), 1);
  EXPECT_EQ(b.dice->countForDiceRoll, 1);
  ASSERT_TRUE(b.h.StepUntil([&] { return !b.dice->isRolling; }));
  b.h.Step(FramesFor(1.0)); // the refused tap started a cooldown of its own
  b.TapDice();              // inside the re-roll window
  EXPECT_EQ(b.dice->diceCount(), 2);
}

TEST(RollingDice, PointerOverTheInterfaceRefusesTheDieButNotTheReRollButton) {
  Board b(Level(4));
  b.StartPlay();
  b.ui->DiceReRollCheck->gameObject().SetActive(true);
  // The button was just shown, so the layout must run before its screen centre can be read.
  b.engine().ui.Layout();
  const engine::vec2 over =
      b.ui->DiceReRollCheck->gameObject().GetComponent<engine::RectTransform>()->ScreenCenter();
  b.engine().input.PushPointer(engine::PointerEventType::Move, over);
  b.h.Step();
  ASSERT_TRUE(b.engine().input.IsPointerOverUi());
  // Calling the handler directly leaves the pointer where it was placed, over the button.
  b.dice->OnPointerDown();
  EXPECT_EQ(b.dice->diceCount(), 0);
  EXPECT_FALSE(b.dice->canRoll) << "check 5 comes after the cooldown";
  b.h.Step(FramesFor(1.0));
  // The pointer still rests on the interface here. The re-roll has to skip that check, since its
  // own button is part of the interface. The second waited above lets the cooldown of the refused
  // tap run out.
  b.dice->DiceRedoo();
  EXPECT_EQ(b.dice->diceCount(), 1);
  EXPECT_TRUE(b.dice->isRolling);
}

TEST(RollingDice, ThirdRollBeforeAMoveIsRefusedAndTheCoverGoes) {
  Board b(Level(4));
  b.StartPlay();
  b.dice->countForDiceRoll = 2; // a roll and a re-roll already counted
  b.TapDice();
  // The tap is counted before it is refused: countForDiceRoll goes from 2 to 3 and count() reaches
  // 1, while diceCount() stays 0 because no roll began.
  EXPECT_EQ(b.dice->countForDiceRoll, 3);
  EXPECT_EQ(b.dice->count(), 1);
  EXPECT_EQ(b.dice->diceCount(), 0);
  EXPECT_FALSE(b.dice->isRolling);
  EXPECT_FALSE(b.ui->BackgroundOverlayForDice->activeSelf());
  // Two seconds is longer than a full roll of 1.5, so a sound or a walk from a roll that started
  // anyway would show by now.
  b.h.Step(FramesFor(2.0));
  EXPECT_EQ(b.DiceSounds(), 0);
  EXPECT_FALSE(b.player->doMove);
  for (const auto& id : b.analytics->designEvents)
    EXPECT_EQ(id.find("Dice_Roll_Count"), std::string::npos) << id;
}

// ---- from level 4: the re-roll window ----

TEST(RollingDice, FirstLandingOpensAWindowReleasedAfterExactlyFourSeconds) {
  Board b(Level(4));
  b.StartPlay();
  // The frame count joins the two phases of a roll, 0.3 seconds before the sound and 1.2 after it.
  // They are converted separately, as the roll times them one after the other.
  EXPECT_EQ(RollAndLand(b), FramesFor(0.3) + FramesFor(1.2));
  EXPECT_EQ(b.dice->diceAICount, 1);
  EXPECT_TRUE(b.ui->DiceReRollCheck->gameObject().activeSelf());
  EXPECT_TRUE(b.gc->hasLocked);
  EXPECT_FALSE(b.gc->isDiceThrow);
  // One frame before the four seconds are up the lock must still hold; the next single step has to
  // release it.
  b.h.Step(FramesFor(4.0) - 1);
  EXPECT_FALSE(b.gc->isDiceThrow);
  EXPECT_TRUE(b.gc->hasLocked);
  EXPECT_FALSE(b.player->doMove);
  b.h.Step(1);
  EXPECT_TRUE(b.gc->isDiceThrow);
  EXPECT_FALSE(b.gc->hasLocked);
  EXPECT_FALSE(b.ui->DiceReRollCheck->gameObject().activeSelf());
  EXPECT_EQ(b.dice->diceAICount, 0);
  // Release and reading fall on different frames: the window sets the flag, and the reading zone
  // starts the walk one frame later.
  b.h.Step(1);
  EXPECT_TRUE(b.player->doMove);
  EXPECT_EQ(b.dice->countForDiceRoll, 0);
}

TEST(RollingDice, ReRollInsideTheWindowIsReadAtOnce) {
  Board b(Level(4));
  b.StartPlay();
  RollAndLand(b);
  b.h.Step(FramesFor(1.0));
  // Goes through the button's own click handler, so the wiring from button to die is tested too.
  // The roll is the second before a move, hence the count of 2.
  b.ui->DiceReRollCheck->onClick.Invoke();
  ASSERT_TRUE(b.dice->isRolling);
  EXPECT_EQ(b.dice->countForDiceRoll, 2);
  EXPECT_EQ(b.analytics->DesignCount("Gameplay:Level_Number4:Dice_Roll_Count_2"), 1u);
  ASSERT_TRUE(b.h.StepUntil([&] { return !b.dice->isRolling; }));
  EXPECT_TRUE(b.gc->isDiceThrow) << "a second landing is released at once";
  EXPECT_FALSE(b.gc->hasLocked);
  EXPECT_EQ(b.dice->countForDiceRoll, 0);
  // Read as soon as the die is down, within its drop.
  EXPECT_TRUE(b.h.StepUntil([&] { return b.player->doMove; }, 0.3));
  // The stopped window never releases a second face.
  ASSERT_TRUE(b.StepUntilIdle());
  const game::Tile* landed = b.player->currentTile;
  // Another four seconds covers whatever was left of the first window, which had run for only one
  // second before the re-roll.
  b.h.Step(FramesFor(4.0));
  EXPECT_FALSE(b.player->doMove);
  EXPECT_EQ(b.player->currentTile, landed);
}

TEST(RollingDice, LaterLevelsRestOnOneOfTheStoredOrientations) {
  Board b(Level(5));
  b.StartPlay();
  for (int roll = 0; roll < 5; ++roll) {
    RollAndLand(b);
    // The face is random here, so the test asks only that the die matches one of the stored
    // orientations. A negative index means it matches none.
    EXPECT_GE(b.RestingIndex(), 0) << "roll " << roll;
    // The limit has to exceed the four seconds of the re-roll window, which passes untouched on
    // each of these rolls.
    ASSERT_TRUE(b.h.StepUntil([&] { return b.player->doMove; }, 6.0)) << "roll " << roll;
    ASSERT_TRUE(b.StepUntilIdle());
    b.h.Step(FramesFor(1.0));
  }
}

TEST(RollingDice, InTheGameSceneLevelFourWaitsForTheReRollWindow) {
  testing_support::GamePlayFixture f({.levelIndex = 3});
  ASSERT_TRUE(f.StepToObjectiveAndClose()) << f.lastError();
  f.harness().StepSeconds(1.0);
  f.ForceRoll(2);
  ASSERT_TRUE(f.TapDice()) << f.lastError();
  game::RollingDice& dice = *f.dice();
  ASSERT_TRUE(f.harness().StepUntil([&] { return !dice.isRolling; }, 3.0));
  EXPECT_TRUE(f.ui()->DiceReRollCheck->gameObject().activeSelf());
  f.harness().Step(FramesFor(4.0) - 1);
  EXPECT_FALSE(f.player()->doMove);
  // Two frames are needed: one completes the four seconds and releases the die, the other reads
  // the face and starts the walk.
  f.harness().Step(2);
  EXPECT_TRUE(f.player()->doMove);
  ASSERT_TRUE(f.harness().StepUntil([&] { return !f.player()->isWalking(); }, 10.0));
  EXPECT_EQ(f.currentTileIndex(), 2);
}

// ---- levels 1 to 3: the scripted rolls ----

TEST(RollingDice, TutorialRollsFollowTheScriptThenRestAtRandom) {
  for (int level : {1, 2}) {
    SCOPED_TRACE("level " + std::to_string(level));
    Board b(Level(level));
    b.StartPlay();
    // pos[1], pos[5], pos[2], pos[5]: "Side2", "Side6", "Side3", "Side6".
    const char* scripted[] = {"Side2", "Side6", "Side3", "Side6"};
    // Four rolls follow the script and two go beyond it, so the change to unscripted rolls is
    // covered as well.
    for (int roll = 0; roll < 6; ++roll) {
      SCOPED_TRACE("roll " + std::to_string(roll + 1));
      RollAndLand(b);
      if (roll < 4)
        EXPECT_EQ(b.DownFace(), scripted[roll]);
      else
        EXPECT_GE(b.RestingIndex(), 0) << "an unscripted roll rests on a stored orientation";
      // Every roll, scripted or not, is read.
      ASSERT_TRUE(b.h.StepUntil([&] { return b.player->doMove; }, 2.0));
      ASSERT_TRUE(b.StepUntilIdle());
      b.h.Step(FramesFor(1.0));
    }
    EXPECT_EQ(b.dice->count(), 6);
  }
}

TEST(RollingDice, TutorialRollIsReleasedWhenTheSpinStartsAndHidesTheOverlayLater) {
  Board b(Level(1));
  b.StartPlay();
  ASSERT_TRUE(b.ui->overlay->activeSelf());
  b.TapDice();
  // In level 1 the release comes 0.3 seconds after the tap, with the die still spinning, and not
  // at the landing as in later levels.
  b.h.Step(FramesFor(0.3) - 1);
  EXPECT_FALSE(b.gc->isDiceThrow);
  b.h.Step(1);
  EXPECT_TRUE(b.gc->isDiceThrow);
  ASSERT_TRUE(b.h.StepUntil([&] { return !b.dice->isRolling; }));
  EXPECT_TRUE(b.ui->overlay->activeSelf());
  // The overlay outlives the landing by up to 0.2 seconds; header and footer must be showing once
  // it has gone.
  b.h.Step(FramesFor(0.2));
  EXPECT_FALSE(b.ui->overlay->activeSelf());
  EXPECT_TRUE(b.ui->header->activeSelf());
  EXPECT_TRUE(b.ui->footer->activeSelf());
}

TEST(RollingDice, LevelThreeTeachesTheReRollOverlay) {
  Board b(Level(3));
  b.StartPlay();
  // The level's hint lesson holds the die until its free hint is taken.
  b.TapDice();
  EXPECT_FALSE(b.dice->isRolling);
  // Taking the hint lifts the hold, and the same die then accepts the tap made inside RollAndLand.
  ASSERT_TRUE(b.h.Click(*b.ui->hints->hintBtn)) << b.h.lastError();
  auto* platformCollider = b.dicePlatform->GetComponent<engine::BoxCollider>();

  RollAndLand(b);
  EXPECT_EQ(b.DownFace(), "Side5");
  // The platform's collider goes off while the overlay asks for a re-roll and must come back after
  // it.
  EXPECT_FALSE(platformCollider->enabled());
  EXPECT_TRUE(b.ui->backgroundOverlay->activeSelf());
  EXPECT_TRUE(b.ui->backgroundOverlayRedo->activeSelf());
  EXPECT_TRUE(b.ui->DiceReRollCheckRedo->gameObject().activeSelf());
  EXPECT_FALSE(b.gc->isDiceThrow);
  // Side5 would walk two tiles. The piece has to stay where it is until the player rolls again.
  b.h.Step(FramesFor(3.0));
  EXPECT_FALSE(b.player->doMove) << "the first roll of level 3 is not read";

  // This overlay has a re-roll button of its own, separate from the DiceReRollCheck used from
  // level 4.
  b.ui->DiceReRollCheckRedo->onClick.Invoke();
  ASSERT_TRUE(b.dice->isRolling);
  ASSERT_TRUE(b.h.StepUntil([&] { return !b.dice->isRolling; }));
  EXPECT_EQ(b.DownFace(), "Side1");
  EXPECT_TRUE(platformCollider->enabled());
  EXPECT_FALSE(b.ui->backgroundOverlay->activeSelf());
  EXPECT_FALSE(b.ui->DiceReRollCheckRedo->gameObject().activeSelf());
  ASSERT_TRUE(b.h.StepUntil([&] { return b.player->doMove; }, 2.0));
  ASSERT_TRUE(b.StepUntilIdle());
  // Only the second face counts: Side1 walks one tile, from 0 to 1. The next scripted face, Side4,
  // walks three and ends on tile 4.
  EXPECT_EQ(b.IndexOf(b.player->currentTile), 1u);

  b.h.Step(FramesFor(1.0));
  RollAndLand(b);
  EXPECT_EQ(b.DownFace(), "Side4");
  // The short limit shows that this roll is read almost at once, with no re-roll window before it.
  ASSERT_TRUE(b.h.StepUntil([&] { return b.player->doMove; }, 0.3));
  ASSERT_TRUE(b.StepUntilIdle());
  EXPECT_EQ(b.IndexOf(b.player->currentTile), 4u);

  b.h.Step(FramesFor(1.0));
  RollAndLand(b);
  EXPECT_GE(b.RestingIndex(), 0);
  EXPECT_FALSE(b.ui->backgroundOverlay->activeSelf()) << "later rolls show no overlay";
  EXPECT_TRUE(b.h.StepUntil([&] { return b.player->doMove; }, 2.0)) << "and are read";
}

// ---- energy of a roll ----

TEST(RollingDice, RollMadeFreeUsesNoCellAndOnlyOnce) {
  Board b(Level(4));
  // The flag covers a single roll. The first reading clears it and leaves 10 cells; the second
  // takes the usual cell and leaves 9.
  b.player->isNoEnergyConsume = true;
  b.gc->isDiceThrow = true;
  b.h.Step();
  EXPECT_EQ(b.energy->currentEnergyCells, 10);
  EXPECT_FALSE(b.player->isNoEnergyConsume);
  ASSERT_TRUE(b.StepUntilIdle());
  b.gc->isDiceThrow = true;
  b.h.Step();
  EXPECT_EQ(b.energy->currentEnergyCells, 9);
}

TEST(RollingDice, ReEnablingTheDieRestartsItsRollCount) {
  Board b(Level(4));
  b.StartPlay();
  b.TapDice();
  EXPECT_EQ(b.dice->diceCount(), 1);
  // Switching the component off and on must bring diceCount() back to 0, although a roll was under
  // way.
  b.dice->SetEnabled(false);
  b.dice->SetEnabled(true);
  EXPECT_EQ(b.dice->diceCount(), 0);
}

} // namespace

/*
 * Drives the piece on a bare board and checks its walks, the pause after them, what a landing does
 * and the movement lock. The tests call MovePlayer directly instead of rolling the die, then step
 * the board until the piece has landed or is idle. A landing comes first and the pause follows,
 * with doMove true until the pause is over, so the two waits see different states. Times are
 * turned into frame counts with FramesFor, which lets pauses and locks be checked to the frame.
 * Flags such as hasExitKey and keyFound are often set by hand to reach a state without playing up
 * to it.
 */
#include "game/board/player.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene_object.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "game/ui/popups.hpp"
#include "game/ui/readouts.hpp"
#include "tests/game/board/board_fixture.hpp"

namespace {

using board_test::Board;
using board_test::BoardOptions;
using board_test::FramesFor;
using board_test::TileSetup;
using game::MovementType;
using game::TileType;

BoardOptions Level(int levelnumber, std::vector<TileSetup> tiles = {}, int count = 8) {
  BoardOptions o;
  o.levelCount = 6;
  o.tilesPerLevel = count;
  o.tiles = std::move(tiles);
  // Levels are numbered from 1 and startingLevel from 0, so Level(4) starts at 3. The count must
  // agree with the tiles handed in; both helpers default to 8.
  o.startingLevel = levelnumber - 1;
  return o;
}

std::vector<TileSetup> WithTileAt(size_t index, TileSetup setup, size_t count = 8) {
  std::vector<TileSetup> tiles(count);
  tiles[0].type = TileType::START_TILE;
  // Written after the start tile, so an index of 0 would replace the start. The index must be
  // below count, as operator[] does not check it.
  tiles[index] = setup;
  return tiles;
}

// Frames from the landing of the walk under way until its pause is over.
int PauseFrames(Board& b) {
  // EXPECT is used because ASSERT returns without a value and cannot stand in a function that
  // returns int. The limit of 2000 frames ends the loop below even if the pause does not end.
  EXPECT_TRUE(b.StepUntilLanded());
  int frames = 0;
  while (b.player->doMove && frames < 2000) {
    b.h.Step();
    ++frames;
  }
  return frames;
}

// ---- enabling ----

TEST(Player, EnablingArmsTheReRollWindowAndFindsTheAgent) {
  Board b;
  EXPECT_TRUE(b.ui->isDiceReRollCheckEnable);
  EXPECT_TRUE(b.player->isDiceRedo);
  EXPECT_EQ(b.player->ai, b.agent);
}

TEST(Player, AgentDestinationFollowsTheTargetOnlyWhileEnabled) {
  Board b(Level(4));
  b.player->MovePlayer(2, MovementType::FORWARD);
  b.h.Step();
  // A forward walk of 2 goes tile by tile, so the agent is first sent to tile 1 and not straight
  // to tile 2.
  const engine::vec3 target = b.T(1).gameObject().WorldPosition();
  EXPECT_EQ(b.agent->destination(), target);
  // Something else moves the destination: the refresh puts it back before the next search.
  b.agent->SetDestination(engine::vec3(100.0f, 0.0f, 0.0f));
  b.h.Step();
  EXPECT_EQ(b.agent->destination(), target);
  b.player->SetEnabled(false);
  b.agent->SetDestination(engine::vec3(100.0f, 0.0f, 0.0f));
  b.h.Step(FramesFor(1.0));
  EXPECT_EQ(b.agent->destination(), engine::vec3(100.0f, 0.0f, 0.0f))
      << "a disabled piece leaves the agent alone";
}

// ---- walks ----

TEST(Player, MoveCountsBecomeSteps) {
  // The ring has 8 tiles, so 6 back from tile 0 is 8 - 6 = 2. A count of -2 backwards also walks
  // two back, to tile 6: its sign is dropped for the walk and kept in the readout.
  const struct {
    int count;
    MovementType type;
    size_t endsOn; // of 8 tiles, from tile 0
    const char* shown;
  } cases[] = {
      {1, MovementType::FORWARD, 1, "1"},   {6, MovementType::FORWARD, 6, "6"},
      {2, MovementType::FORWARD, 2, "2"},   {5, MovementType::FORWARD, 5, "5"},
      {1, MovementType::BACKWARDS, 7, "1"}, {6, MovementType::BACKWARDS, 2, "6"},
      {3, MovementType::BACKWARDS, 5, "3"}, {-2, MovementType::BACKWARDS, 6, "-2"},
  };
  Board b(Level(4));
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.count) +
                 (c.type == MovementType::FORWARD ? " forward" : " backwards"));
    b.PlacePieceOn(0);
    b.player->MovePlayer(c.count, c.type);
    EXPECT_TRUE(b.player->doMove);
    EXPECT_TRUE(b.animator->GetBool("IsMove"));
    EXPECT_EQ(b.ui->readouts->diceNumberText->text(), c.shown);
    ASSERT_TRUE(b.StepUntilIdle());
    EXPECT_EQ(b.IndexOf(b.player->currentTile), c.endsOn);
    EXPECT_FALSE(b.animator->GetBool("IsMove"));
  }
}

TEST(Player, MoveResetsTheDiceTurnCounters) {
  Board b(Level(4));
  // Both counters are set above zero and read straight after the call, without a frame in between:
  // the reset belongs to MovePlayer itself and not to the landing.
  b.dice->diceAICount = 1;
  b.dice->countForDiceRoll = 2;
  b.player->MovePlayer(3, MovementType::FORWARD);
  EXPECT_EQ(b.dice->diceAICount, 0);
  EXPECT_EQ(b.dice->countForDiceRoll, 0);
}

// Lists the tiles reached from now on. The tile held at the call is the starting point and is left
// out, so the first step, which MovePlayer takes itself, is missing from the result. Call it while
// the walk is under way; otherwise the list is empty.
std::vector<size_t> VisitedTiles(Board& b) {
  std::vector<size_t> visited;
  const game::Tile* last = b.player->currentTile;
  while (b.player->doMove) {
    if (b.player->currentTile != last) {
      last = b.player->currentTile;
      visited.push_back(b.IndexOf(last));
    }
    b.h.Step();
  }
  return visited;
}

TEST(Player, ForwardWalkPastTheLastTileGoesOnAtTheFirst) {
  Board b(Level(4, {}, 6));
  b.PlacePieceOn(4);
  b.player->MovePlayer(3, MovementType::FORWARD);
  EXPECT_EQ(VisitedTiles(b), (std::vector<size_t>{0, 1})) << "tile 5 is taken in the call itself";
  EXPECT_EQ(b.IndexOf(b.player->currentTile), 1u);
  EXPECT_LE(
      glm::distance(b.player->gameObject().WorldPosition(), b.T(1).gameObject().WorldPosition()),
      1.7f);
}

TEST(Player, BackwardWalkFromTheFirstTileGoesOnAtTheLast) {
  Board b(Level(4, {}, 6));
  b.player->MovePlayer(3, MovementType::BACKWARDS);
  EXPECT_EQ(b.player->currentTile, &b.T(5)) << "the first step is taken in the call";
  EXPECT_EQ(VisitedTiles(b), (std::vector<size_t>{4, 3}));
  EXPECT_LE(
      glm::distance(b.player->gameObject().WorldPosition(), b.T(3).gameObject().WorldPosition()),
      1.8f);
}

TEST(Player, OnlyTheLastTileOfAWalkTakesEffect) {
  Board b(Level(4, WithTileAt(1, {TileType::CLUE})));
  b.player->MovePlayer(3, MovementType::FORWARD);
  ASSERT_TRUE(b.StepUntilIdle());
  EXPECT_FALSE(b.T(1).isOccupied);
  EXPECT_FALSE(b.T(2).isOccupied);
  EXPECT_TRUE(b.T(3).isOccupied);
}

// ---- the pause after a walk ----

struct PauseCase {
  const char* name;
  MovementType type;
  bool endsOnClue;
  bool keyPending;
  bool starPending;
  int frames;
  // The two flags below are what remains after the pause: a pending key or star that did not get
  // its turn stays set.
  bool keyLeft;
  bool starLeft;
};

TEST(Player, PauseAfterAWalkIsExclusiveForwardAndChainedBackward) {
  // Forward, one pause is taken, clue before key before star. Backward, the pauses add up, with
  // the plain half second at the end where no star is pending: a clue alone takes 1.0 + 0.5 s, a
  // clue and a star 1.0 + 2.5 s.
  const int clue = FramesFor(1.0), key = FramesFor(4.5), star = FramesFor(2.5),
            plain = FramesFor(0.5);
  const PauseCase cases[] = {
      {"forward, nothing", MovementType::FORWARD, false, false, false, plain, false, false},
      {"forward, clue", MovementType::FORWARD, true, false, false, clue, false, false},
      {"forward, clue beats star", MovementType::FORWARD, true, false, true, clue, false, true},
      {"forward, clue beats key", MovementType::FORWARD, true, true, false, clue, true, false},
      {"forward, key", MovementType::FORWARD, false, true, false, key, false, false},
      {"forward, key beats star", MovementType::FORWARD, false, true, true, key, false, true},
      {"forward, star", MovementType::FORWARD, false, false, true, star, false, false},
      {"backward, nothing", MovementType::BACKWARDS, false, false, false, plain, false, false},
      {"backward, clue", MovementType::BACKWARDS, true, false, false, clue + plain, false, false},
      {"backward, clue and star", MovementType::BACKWARDS, true, false, true, clue + star, false,
       false},
      {"backward, key and star", MovementType::BACKWARDS, false, true, true, key + star, false,
       false},
      {"backward, all three", MovementType::BACKWARDS, true, true, true, clue + key + star, false,
       false},
  };
  for (const PauseCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Forward from tile 0 by 2 or 3; backward from tile 4 by 2 or 1: tile 2 is the clue.
    Board b(Level(4, WithTileAt(2, {TileType::CLUE})));
    const bool forward = c.type == MovementType::FORWARD;
    if (!forward)
      b.PlacePieceOn(4);
    // Set by hand so that a key or a star can be pending without a landing on such a tile; the
    // clue flag comes from the landing itself.
    b.player->keyFound = c.keyPending;
    b.player->isStarFound = c.starPending;
    b.player->MovePlayer(forward ? (c.endsOnClue ? 2 : 3) : (c.endsOnClue ? 2 : 1), c.type);
    EXPECT_EQ(PauseFrames(b), c.frames);
    EXPECT_FALSE(b.player->isClueFound);
    EXPECT_EQ(b.player->keyFound, c.keyLeft);
    EXPECT_EQ(b.player->isStarFound, c.starLeft);
  }
}

TEST(Player, SecondLandingOnAUsedTileOnlyTidiesUp) {
  Board b(Level(4, WithTileAt(2, {TileType::CLUE})));
  b.StartPlay();
  b.player->MovePlayer(2, MovementType::FORWARD);
  ASSERT_TRUE(b.StepUntilIdle());
  ASSERT_TRUE(b.T(2).isOccupied);
  // The clue's pop-up gets its time to open and is then hidden, so that the check at the end would
  // notice it opening a second time.
  b.h.Step(FramesFor(2.0));
  b.ui->popups->oneBtnPopUp->gameObject().SetActive(false); // the clue was read

  b.PlacePieceOn(0);
  b.ui->readouts->dicePointingCanvas->SetEnabled(false);
  b.player->MovePlayer(2, MovementType::FORWARD);
  // The used clue no longer lengthens the pause, which is the plain 0.5 s instead of 1.0 s.
  EXPECT_EQ(PauseFrames(b), FramesFor(0.5));
  EXPECT_EQ(b.ui->readouts->diceNumberText->text(), "");
  EXPECT_TRUE(b.ui->readouts->dicePointingCanvas->enabled()) << "the hint is re-armed 0.3 s in";
  b.h.Step(FramesFor(2.0));
  EXPECT_FALSE(b.IsOpen(b.ui->popups->oneBtnPopUp)) << "the clue does not show again";
}

TEST(Player, PointingHintIsReArmedAtTheLandingFromLevelThree) {
  for (int level = 1; level <= 4; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    Board b(Level(level));
    b.player->MovePlayer(3, MovementType::FORWARD);
    ASSERT_TRUE(b.StepUntilLanded());
    // Switched off after the landing, so 0.3 s later it can be on only if the landing turned it on
    // again. On levels 1 and 2 it is still off then.
    b.ui->readouts->dicePointingCanvas->SetEnabled(false);
    b.h.Step(FramesFor(0.3));
    EXPECT_EQ(b.ui->readouts->dicePointingCanvas->enabled(), level >= 3);
  }
}

// ---- landing checks ----

TEST(Player, EmptyBarTakesOverTheLanding) {
  for (TileType kind : {TileType::CLUE, TileType::EXITDOOR}) {
    SCOPED_TRACE(std::string(game::ToString(kind)));
    Board b(Level(4, WithTileAt(2, {kind})));
    // With the key held the door would end the level, and the clue would take effect. The single
    // cell is used up by the move, so the landing goes to the empty bar instead: the tile stays
    // unmarked, there is no win, and a fail is reported.
    b.player->hasExitKey = true;
    b.energy->currentEnergyCells = 1;
    b.player->MovePlayer(2, MovementType::FORWARD);
    EXPECT_TRUE(b.energy->energyFinished) << "the last cell is used by the move itself";
    EXPECT_TRUE(b.player->doMove) << "and the piece still walks";
    ASSERT_TRUE(b.StepUntilLanded());
    EXPECT_FALSE(b.T(2).isOccupied);
    EXPECT_FALSE(b.T(2).unlockTiles->activeSelf());
    EXPECT_FALSE(b.player->isClueFound);
    EXPECT_FALSE(b.gc->isGameWin);
    EXPECT_EQ(b.energy->energyFinishCounter, 1);
    EXPECT_EQ(b.analytics->progression.back(), "Fail:Level4");
    b.h.Step(FramesFor(0.3) + FramesFor(0.5));
    EXPECT_TRUE(b.IsOpen(b.ui->popups->twoBtnPopUp));
    EXPECT_EQ(b.animator->TriggerCount("IsFall"), 1);
  }
}

TEST(Player, ExitDoorWithTheKeyCompletesTheLevelAndStaysUnmarked) {
  Board b(Level(4, WithTileAt(2, {TileType::EXITDOOR})));
  b.player->hasExitKey = true;
  b.player->MovePlayer(2, MovementType::FORWARD);
  ASSERT_TRUE(b.StepUntilLanded());
  EXPECT_TRUE(b.gc->isGameWin);
  EXPECT_FALSE(b.T(2).isOccupied);
  EXPECT_FALSE(b.T(2).unlockTiles->activeSelf());
}

TEST(Player, ExitDoorWithoutTheKeyTakesEffect) {
  Board b(Level(4, WithTileAt(2, {TileType::EXITDOOR})));
  b.player->MovePlayer(2, MovementType::FORWARD);
  ASSERT_TRUE(b.StepUntilLanded());
  EXPECT_FALSE(b.gc->isGameWin);
  EXPECT_TRUE(b.T(2).isOccupied);
}

TEST(Player, UsedTileShowsTheMarkerOfItsKind) {
  const struct {
    TileType kind;
    bool shown;
    const char* material;
  } cases[] = {
      {TileType::None, true, "fresh"},      {TileType::START_TILE, false, "fresh"},
      {TileType::KEY, true, "fresh"},       {TileType::CLUE, true, "clue"},
      {TileType::REWARD, true, "reward"},   {TileType::PUNISHMENT, true, "punishment"},
      {TileType::EXITDOOR, false, "fresh"},
  };
  Board b(Level(4));
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(std::string(game::ToString(cases[i].kind)));
    // Each kind gets a tile of its own, so a material set for one cannot show up in the next. The
    // kinds without a marker material of their own keep the fresh one.
    game::Tile& tile = b.T(i);
    tile.tileType = cases[i].kind;
    b.player->currentTile = &tile;
    b.player->SetLockTileTexture();
    EXPECT_EQ(tile.unlockTiles->activeSelf(), cases[i].shown);
    const auto* renderer = tile.unlockTiles->GetChild(0)->GetComponent<engine::MeshRenderer>();
    EXPECT_EQ(renderer->currentMaterial()->name, cases[i].material);
  }
}

TEST(Player, FallFiresTheTriggerAndLeavesIdle) {
  Board b;
  b.animator->SetBool("IsIdle", true);
  b.player->PlayerFall();
  EXPECT_EQ(b.animator->TriggerCount("IsFall"), 1);
  EXPECT_FALSE(b.animator->GetBool("IsIdle"));
}

// ---- the movement lock count ----

TEST(Player, LockCountHoldsForWholeSeconds) {
  // Each pair is the length asked for and the seconds it lasts. Lengths are counted in whole
  // seconds and rounded up: 0.5 lasts 1 and 2.5 lasts 3.
  const std::pair<float, double> cases[] = {
      {4.0f, 4.0}, {1.0f, 1.0}, {0.5f, 1.0}, {15.0f, 15.0}, {2.5f, 3.0}};
  for (const auto& [value, seconds] : cases) {
    SCOPED_TRACE("LockMovement(" + std::to_string(value) + ")");
    Board b(Level(4));
    // This overlay, the dice count and isDiceRedo are set against the state that the end of the
    // count restores, so the checks below cannot pass by default.
    b.ui->DiceReRollCheck->gameObject().SetActive(true);
    b.dice->diceAICount = 1;
    b.player->isDiceRedo = false;
    b.player->StartCoroutine(b.player->LockMovement(value));
    EXPECT_TRUE(b.gc->hasLocked);
    EXPECT_FALSE(b.gc->textReference->activeSelf());
    // One frame short of the end the lock still holds; the single frame after it must release it.
    b.h.Step(FramesFor(seconds) - 1);
    EXPECT_TRUE(b.gc->hasLocked);
    EXPECT_FALSE(b.gc->isDiceThrow);
    b.h.Step(1);
    EXPECT_FALSE(b.gc->hasLocked);
    // No roll landed under this count, so its end has no face to release.
    EXPECT_FALSE(b.gc->isDiceThrow);
    EXPECT_TRUE(b.player->isDiceRedo);
    EXPECT_EQ(b.dice->diceAICount, 0);
    EXPECT_FALSE(b.ui->DiceReRollCheck->gameObject().activeSelf());
  }
}

TEST(Player, LockCountLogsItsLength) {
  Board b(Level(4));
  b.player->StartCoroutine(b.player->LockMovement(4.0f));
  b.player->StartCoroutine(b.player->LockMovement(1.5f));
  // The log gives the length as asked for and not rounded up to whole seconds: 1.5 stays 1.5, and
  // 4.0f is written as 4.
  EXPECT_EQ(b.LogCount("Movement locked for 4 seconds"), 1u);
  EXPECT_EQ(b.LogCount("Movement locked for 1.5 seconds"), 1u);
}

TEST(Player, StoppedLockCountNeverRunsItsEndStep) {
  Board b(Level(4));
  const engine::SequenceHandle count = b.player->StartCoroutine(b.player->LockMovement(4.0f));
  b.h.Step(FramesFor(2.0));
  b.player->StopCoroutine(count);
  // 2 + 3 = 5 s is past the 4 s of the count, yet the lock is still on. Code that stops a count
  // early has to clear hasLocked itself if play is to go on.
  b.h.Step(FramesFor(3.0));
  EXPECT_TRUE(b.gc->hasLocked);
  EXPECT_FALSE(b.gc->isDiceThrow);
}

TEST(Player, ReRollWindowIsAFourSecondCountThatARollCancels) {
  Board b(Level(4));
  b.player->DiceReRoll();
  EXPECT_TRUE(b.gc->hasLocked);
  b.h.Step(FramesFor(0.3));
  EXPECT_TRUE(b.ui->readouts->dicePointingCanvas->enabled());
  // The text is shown by hand, since only then can StopDiceReRoll be seen to hide it.
  b.gc->textReference->SetActive(true);
  b.player->StopDiceReRoll();
  EXPECT_FALSE(b.gc->textReference->activeSelf());
  b.h.Step(FramesFor(5.0));
  EXPECT_FALSE(b.gc->isDiceThrow);
  b.player->StopDiceReRoll(); // stopping a stopped window changes nothing
  EXPECT_FALSE(b.gc->isDiceThrow);
}

} // namespace

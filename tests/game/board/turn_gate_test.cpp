// The die takes a tap only when a roll can start and be read; an impatient player who taps
// between a landing and what the tile does, on an empty bar or during a lock gets a shake and a
// sound, never a second walk.
#include <gtest/gtest.h>

#include "engine/audio/audio_source.hpp"
#include "engine/core/scene_object.hpp"
#include "game/board/rolling_dice.hpp"
#include "game/ui/popups.hpp"
#include "game/ui/readouts.hpp"
#include "tests/game/board/effects_test_support.hpp"

namespace {

using namespace effects_test;
using game::PunishmentType;
using game::RewardType;

// A tile that does nothing on landing, used to fill the board between the tiles a test is about.
game::TileContent Empty() {
  return F::TileOf(game::TileType::None);
}

// The frames of a shake: the die leaves its resting x and comes back to it.
bool ShakesAndComesBack(GamePlayFixture& f) {
  engine::SceneObject& die = *f.diceObject();
  // The resting place is read before the first step, so call this right after the refused tap,
  // while the die has not moved yet.
  const float rest = die.localPosition.x;
  bool moved = false;
  for (int i = 0; i < 30; ++i) {
    f.harness().Step();
    moved = moved || die.localPosition.x != rest;
  }
  // The comparison is exact on purpose: the shake has to restore the stored position, since a
  // small remainder would add up over many refused taps.
  return moved && die.localPosition.x == rest;
}

TEST(TurnGate, ATapBetweenTheLandingAndItsPopUpIsRefused) {
  // The pop-up is given as a function because each case builds its own game, and the interface to
  // look in does not exist until then. The lambdas below capture nothing, so they convert to plain
  // function pointers.
  struct Case {
    const char* name;
    game::TileContent tile;
    game::UiPopUp* (*popup)(const game::UiManager&);
  };
  const auto one = [](const game::UiManager& u) -> game::UiPopUp* { return u.popups->oneBtnPopUp; };
  const auto two = [](const game::UiManager& u) -> game::UiPopUp* {
    return u.popups->punishmentPopup;
  };
  const Case cases[] = {
      {"move back 2", F::Punishment(PunishmentType::MOVE_2_BACKWARDS), one},
      {"one-minute lock", F::Punishment(PunishmentType::LOCK_ONE_MINUTE), one},
      {"freeze", F::Punishment(PunishmentType::LOCK_15_SEC), two},
      {"energy half", F::Punishment(PunishmentType::ENERGY_GET_HALF), two},
      {"extra energy", F::Reward(RewardType::EXTRA_ENERGY_BAR), one},
      {"move to start", F::Punishment(PunishmentType::MOVE_TO_START), one},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Level 2: the walk's pause ends 0.5 s after the landing, the pop-up opens at 1 s.
    auto f = Play({Start(), c.tile, Empty(), Empty(), Key(), Door()}, 1);
    ASSERT_TRUE(f->StepToObjectiveAndClose());
    ASSERT_TRUE(f->RollAndWalk(1)) << f->lastError();
    game::UiPopUp* popup = c.popup(*f->ui());
    ASSERT_FALSE(f->IsOpen(popup)) << "fixture: the tap falls in the gap";
    EXPECT_FALSE(f->TapDice()) << "a roll under a pop-up about to open";
    EXPECT_TRUE(ShakesAndComesBack(*f));
    // The refused tap must not cancel the tile's effect: its pop-up still opens, with the piece at
    // rest on tile 1.
    ASSERT_TRUE(f->StepUntilOpen(popup, 2.0));
    EXPECT_FALSE(f->player()->isWalking());
    EXPECT_EQ(f->currentTileIndex(), 1);
    EXPECT_EQ(Cells(*f), 9) << "one roll, one cell";
  }
}

TEST(TurnGate, MoveBackPenaltyTappedInTheGapWalksBackOnceAndKeepsItsPopUp) {
  auto f = Play({Start(), Empty(), Empty(), F::Punishment(PunishmentType::MOVE_2_BACKWARDS),
                 F::Clue("A clue on the way back"), Key(), Door()},
                1);
  ASSERT_TRUE(f->StepToObjectiveAndClose());
  // The roll of 3 lands on the penalty at tile 3. Going back 2 ends on tile 1, the index checked
  // at the end.
  ASSERT_TRUE(f->RollAndWalk(3)) << f->lastError();
  f->harness().Step(); // 0.52 s after the landing
  EXPECT_FALSE(f->TapDice());
  game::UiManager& ui = *f->ui();
  ASSERT_TRUE(f->StepUntilOpen(ui.popups->oneBtnPopUp, 2.0));
  EXPECT_EQ(f->PopupText(ui.popups->oneBtnPopUp), "Rolls down to 2 tiles");
  // Three seconds with the pop-up open show that nothing replaces its message.
  f->harness().StepSeconds(3.0);
  EXPECT_EQ(f->PopupText(ui.popups->oneBtnPopUp), "Rolls down to 2 tiles") << "the penalty stays";
  ASSERT_TRUE(f->ClickPopupButton(ui.popups->oneBtnPopUp)) << f->lastError();
  ASSERT_TRUE(f->StepUntilIdle());
  EXPECT_EQ(f->currentTileIndex(), 1);
  // Both walks cost a cell: 10 - 1 - 1 = 8. A second walk back would show here as well as in the
  // tile index.
  EXPECT_EQ(Cells(*f), 8) << "the roll and the walk back";
}

TEST(TurnGate, AnEmptyBarRefusesTheDieUntilItIsRefilled) {
  // The board is long enough for ten single steps from tile 0, so the piece stops on tile 10,
  // before the key and the door.
  auto f = Play({Start(), Empty(), Empty(), Empty(), Empty(), Empty(), Empty(), Empty(), Empty(),
                 Empty(), Empty(), Empty(), Key(), Door()},
                1);
  ASSERT_TRUE(f->StepToObjectiveAndClose());
  // One cell for each roll uses up the ten cells of a full bar exactly.
  for (int roll = 0; roll < 10; ++roll)
    ASSERT_TRUE(f->RollAndWalk(1)) << "roll " << roll + 1 << ": " << f->lastError();
  ASSERT_TRUE(f->energy()->energyFinished);
  EXPECT_FALSE(f->TapDice()) << "a walk for free on an empty bar";
  game::UiManager& ui = *f->ui();
  ASSERT_TRUE(f->StepUntilOpen(ui.popups->twoBtnPopUp, 2.0));
  EXPECT_EQ(f->currentTileIndex(), 10);
  EXPECT_EQ(ui.readouts->starInvestCount->text(), "5") << "the first emptying costs 5 stars";
  // A refused tap on the empty bar must not count as a second emptying, which is why the counter
  // stays at 1.
  EXPECT_EQ(f->energy()->energyFinishCounter, 1);
}

TEST(TurnGate, ARefusedTapPlaysTheRefusalSound) {
  auto f =
      Play({Start(), F::Punishment(PunishmentType::MOVE_2_BACKWARDS), Empty(), Key(), Door()}, 1);
  ASSERT_TRUE(f->StepToObjectiveAndClose());
  ASSERT_TRUE(f->RollAndWalk(1)) << f->lastError();
  game::RollingDice& die = *f->dice();
  // The walk's pause ends 0.5 s after the landing, so this wait reaches about 0.9 s, still short
  // of the 1 s at which the pop-up opens.
  f->harness().StepSeconds(0.4); // the roll's own sound is over
  EXPECT_FALSE(f->TapDice());
  ASSERT_NE(die.refusedSound, nullptr);
  EXPECT_EQ(die.audioSource->clip, die.refusedSound);
  EXPECT_TRUE(die.audioSource->isPlaying());
}

TEST(TurnGate, ATapDuringTheFreezeIsRefusedAndTheFreezeEndsWithoutAWalk) {
  auto f = Play({Start(), F::Punishment(PunishmentType::LOCK_15_SEC), Empty(), Key(), Door()}, 1);
  ASSERT_TRUE(f->StepToObjectiveAndClose());
  ASSERT_TRUE(f->RollAndWalk(1)) << f->lastError();
  ASSERT_TRUE(f->StepUntilOpen(f->ui()->popups->punishmentPopup, 2.0));
  // The freeze starts running once its pop-up has been answered, so the times below count from
  // this click.
  ASSERT_TRUE(f->ClickPopupButton(f->ui()->popups->punishmentPopup, 0)) << f->lastError();
  f->harness().StepSeconds(5.0);
  EXPECT_FALSE(f->TapDice());
  // 5 + 12 is 17 seconds, past the 15 of the lock. The piece is still on tile 1, so the refused
  // tap was not kept for later.
  f->harness().StepSeconds(12.0);
  EXPECT_EQ(f->currentTileIndex(), 1);
  EXPECT_EQ(Cells(*f), 9);
  // With the freeze over, the die takes a tap again and the walk goes ahead.
  ASSERT_TRUE(f->RollAndWalk(1)) << f->lastError();
}

} // namespace

namespace {

// ---- the one-button pop-up: a message waits for the one that shows ----

engine::Button& StoreButton(GamePlayFixture& f, const char* name) {
  // The result is dereferenced unchecked, so the name must belong to an object that has a Button.
  return *f.harness().Get(name).GetComponent<engine::Button>();
}

// Steps to the frame the piece arrives: its steps leave the display.
bool StepToTheLanding(GamePlayFixture& f) {
  // The walk has to be seen first. The steps text may be empty before the roll is read, and
  // waiting for that alone could end too early. If no walk starts, the second wait is skipped and
  // the result is false.
  return f.harness().StepUntil([&] { return f.player()->isWalking(); }, 5.0) &&
         f.harness().StepUntil([&] { return f.ui()->readouts->diceNumberText->text().empty(); },
                               10.0);
}

TEST(OneButtonTurns, TheStoresNoticeWaitsForTheClueThatOpenedFirst) {
  auto f = Play({Start(), F::Clue("The clue"), Empty(), Key(), Door()}, 1);
  ASSERT_TRUE(f->StepToObjectiveAndClose());
  game::UiManager& ui = *f->ui();
  f->ForceRoll(1);
  ASSERT_TRUE(f->TapDice());
  // The store is opened while the die is still rolling, so its buttons are at hand when the piece
  // lands.
  ASSERT_TRUE(f->harness().Click(*ui.store)) << f->harness().lastError();
  ASSERT_TRUE(StepToTheLanding(*f));
  f->harness().StepSeconds(0.95); // the clue opens in a frame or two
  // No coins: the store's notice comes 0.1 s after the press, when the clue already shows.
  ASSERT_TRUE(f->harness().Click(StoreButton(*f, "Buy1Star"))) << f->harness().lastError();
  f->harness().StepSeconds(0.5);
  ASSERT_EQ(f->PopupText(ui.popups->oneBtnPopUp), "The clue");
  ASSERT_TRUE(f->ClickPopupButton(ui.popups->oneBtnPopUp)) << f->lastError();
  // Closing the clue lets the waiting notice take the pop-up within two frames. It was held back,
  // not dropped.
  f->harness().Step(2);
  EXPECT_EQ(f->PopupText(ui.popups->oneBtnPopUp), "You don't have enough coins");
}

TEST(OneButtonTurns, LevelOnesKeyMessageWaitsForANoticeAndStillHandsOverTheKey) {
  auto f = Play({Start(), Key(), Empty(), Door()}, 0);
  ASSERT_TRUE(f->StepToObjectiveAndClose());
  game::UiManager& ui = *f->ui();
  f->ForceRoll(1);
  ASSERT_TRUE(f->TapDice());
  ASSERT_TRUE(StepToTheLanding(*f));
  ASSERT_TRUE(f->harness().Click(*ui.store)) << f->harness().lastError();
  f->harness().StepSeconds(3.5); // the key's message comes 3.8 s after the landing
  // The press comes 3.5 s after the landing and its notice about 0.1 s later, ahead of the key's
  // message at 3.8 s. This time the tile's message has to wait.
  ASSERT_TRUE(f->harness().Click(StoreButton(*f, "Buy1Star"))) << f->harness().lastError();
  f->harness().StepSeconds(0.5);
  ASSERT_EQ(f->PopupText(ui.popups->oneBtnPopUp), "You don't have enough coins");
  ASSERT_TRUE(f->ClickPopupButton(ui.popups->oneBtnPopUp)) << f->lastError();
  // By now about 4 s have passed since the landing, so the key's message is already due and
  // follows as soon as the notice closes.
  f->harness().Step(2);
  ASSERT_EQ(f->PopupText(ui.popups->oneBtnPopUp), "You got the key");
  ASSERT_TRUE(f->ClickPopupButton(ui.popups->oneBtnPopUp)) << f->lastError();
  // The key must be in hand after the delayed message is closed, or the wait would have cost the
  // player the way out.
  EXPECT_TRUE(f->player()->hasExitKey);
}

} // namespace

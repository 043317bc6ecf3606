/*
 * Checks how the energy bar empties, halves and refills, and the two ways on once it is empty. The
 * tests call the container directly on a Board and compare its count with the cells shown as
 * filled, since the two must stay equal. Those about an empty bar go through OpenEnergyFinished
 * first, then press the pop-up's first button to pay stars or its second to ask for an
 * advertisement. Delays are counted in whole frames.
 */
#include "game/board/energy_container.hpp"

#include <gtest/gtest.h>

#include "engine/net/reachability.hpp"
#include "game/ui/popups.hpp"
#include "game/ui/readouts.hpp"
#include "tests/game/board/board_fixture.hpp"

namespace {

using board_test::Board;
using board_test::BoardOptions;
using board_test::FramesFor;

// Empties the bar and lets the energy-finished pop-up open, as a landing on an empty bar does.
void OpenEnergyFinished(Board& b) {
  // Setting the count to one makes the next use the emptying one whatever the bar held, so a test
  // can call this again in the same level run.
  b.energy->currentEnergyCells = 1;
  b.energy->OnEnergyConsume();
  // A failed ASSERT returns from this helper only, which is why it must return void; the calling
  // test carries on.
  ASSERT_TRUE(b.energy->energyFinished);
  b.energy->OnEnergyFinishedPopUp();
  // The two waits run one after the other and each ends on a whole frame: 13.5 becomes 14 and 22.5
  // becomes 23, 37 in all. A single FramesFor(0.8) would give 36, one frame short.
  b.h.Step(FramesFor(0.3) + FramesFor(0.5));
  ASSERT_TRUE(b.IsOpen(b.ui->popups->twoBtnPopUp));
}

TEST(EnergyContainer, FreshLevelHasTenFilledCells) {
  Board b;
  EXPECT_EQ(b.energy->currentEnergyCells, 10);
  EXPECT_EQ(b.FilledCells(), 10);
  EXPECT_FALSE(b.energy->energyFinished);
  EXPECT_EQ(b.energy->energyFinishCounter, 0);
}

TEST(EnergyContainer, TenRollsEmptyTheBarAndTheTenthFlagsIt) {
  Board b;
  for (int roll = 1; roll <= 10; ++roll) {
    b.energy->OnEnergyConsume();
    EXPECT_EQ(b.energy->currentEnergyCells, 10 - roll);
    EXPECT_EQ(b.FilledCells(), 10 - roll);
    // The flag comes with the roll that takes the last cell, not with a later one that finds the
    // bar empty.
    EXPECT_EQ(b.energy->energyFinished, roll == 10) << "roll " << roll;
  }
  b.energy->OnEnergyConsume(); // a penalty walk on an empty bar
  EXPECT_EQ(b.energy->currentEnergyCells, 0);
  EXPECT_TRUE(b.energy->energyFinished);
}

TEST(EnergyContainer, HalvingDropsTheFraction) {
  // Odd counts round down, as 9 to 4, but a single cell stays: 1 / 2 would be 0 and empty the bar.
  // An empty bar stays at 0.
  const std::pair<int, int> cases[] = {{10, 5}, {9, 4}, {7, 3}, {3, 1}, {2, 1}, {1, 1}, {0, 0}};
  for (const auto& [before, after] : cases) {
    SCOPED_TRACE(std::to_string(before) + " cells");
    Board b;
    while (b.energy->currentEnergyCells > before)
      b.energy->OnEnergyConsume();
    // Only the case of 0 cells has raised the flag by now, and halving must leave it raised there
    // and lowered elsewhere.
    const bool wasFinished = b.energy->energyFinished;
    b.energy->EnergyHalfDecrease();
    EXPECT_EQ(b.energy->currentEnergyCells, after);
    EXPECT_EQ(b.FilledCells(), after);
    EXPECT_EQ(b.energy->energyFinished, wasFinished) << "halving never empties the bar";
    // The log line is the new count followed directly by the text, such as "5Your Energy Reduce"
    // for ten cells.
    EXPECT_EQ(b.LogCount(std::to_string(after) + "Your Energy Reduce"), 1u);
  }
}

TEST(EnergyContainer, ExtraCellFillsTheNextOneAndAFullBarStaysAtTen) {
  Board b;
  b.energy->OnEnergyConsume();
  b.energy->OnEnergyConsume();
  b.energy->GiveExtraEnergyBar();
  EXPECT_EQ(b.energy->currentEnergyCells, 9);
  EXPECT_EQ(b.FilledCells(), 9);
  // From 9 the first of these fills the tenth cell and the second has nowhere to go. Had it been
  // counted, the next roll would still show ten.
  b.energy->GiveExtraEnergyBar();
  b.energy->GiveExtraEnergyBar();
  EXPECT_EQ(b.energy->currentEnergyCells, 10);
  EXPECT_EQ(b.FilledCells(), 10);
  b.energy->OnEnergyConsume();
  EXPECT_EQ(b.FilledCells(), 9) << "the next roll empties the tenth cell again";
}

TEST(EnergyContainer, FullRewardFillsEveryCell) {
  Board b;
  // Seven uses leave three cells, so the refill has to restore several at once.
  for (int i = 0; i < 7; ++i)
    b.energy->OnEnergyConsume();
  b.energy->EnergyBarGetsFull();
  EXPECT_EQ(b.energy->currentEnergyCells, 10);
  EXPECT_EQ(b.FilledCells(), 10);
}

TEST(EnergyContainer, FreeRollFlagComesFromThePiece) {
  Board b;
  EXPECT_FALSE(b.energy->NoEnergyConsume());
  // The flag is changed between two reads, so the container has to ask the piece each time instead
  // of keeping the first answer.
  b.player->isNoEnergyConsume = true;
  EXPECT_TRUE(b.energy->NoEnergyConsume());
}

TEST(EnergyContainer, EnergyFinishedPopUpOpensAfterTheFall) {
  Board b;
  b.energy->OnEnergyFinishedPopUp();
  // The counter and the price are set within the call, before the fall and the pop-up: 5 stars
  // times a counter of 1.
  EXPECT_EQ(b.energy->energyFinishCounter, 1);
  EXPECT_EQ(b.ui->readouts->starInvestCount->text(), "5");
  // 0.3 s is 13.5 frames, so nothing may happen on frame 13 and the fall comes on frame 14.
  b.h.Step(FramesFor(0.3) - 1);
  EXPECT_EQ(b.animator->TriggerCount("IsFall"), 0);
  b.h.Step(1);
  EXPECT_EQ(b.animator->TriggerCount("IsFall"), 1);
  // The second wait starts at the fall, not at the call: 22.5 frames, so the pop-up opens on the
  // 23rd after it.
  b.h.Step(FramesFor(0.5) - 1);
  EXPECT_FALSE(b.IsOpen(b.ui->popups->twoBtnPopUp));
  b.h.Step(1);
  ASSERT_TRUE(b.IsOpen(b.ui->popups->twoBtnPopUp));
  EXPECT_EQ(b.ui->popups->twoBtnPopUp->infoText->text(), "YOUR ENERGY IS FINISHED");
}

TEST(EnergyContainer, StarPriceRisesByFiveEachTimeInALevelRun) {
  BoardOptions o;
  // Enough for all three prices, 5 + 10 + 15 = 30, so no round is refused; the balance goes 100,
  // 95, 85, 70.
  o.storedStars = 100;
  Board b(o);
  for (int time = 1; time <= 3; ++time) {
    SCOPED_TRACE("emptying " + std::to_string(time));
    OpenEnergyFinished(b);
    EXPECT_EQ(b.ui->readouts->starInvestCount->text(), std::to_string(5 * time));
    const int before = b.h.prefs().GetInt("Stars");
    b.ui->popups->twoBtnPopUp->btnOne->onClick.Invoke();
    EXPECT_EQ(b.h.prefs().GetInt("Stars"), before - 5 * time);
    EXPECT_EQ(b.ui->readouts->starNum->text(), std::to_string(before - 5 * time));
    EXPECT_FALSE(b.IsOpen(b.ui->popups->twoBtnPopUp));
  }
}

TEST(EnergyContainer, PayingExactlyThePriceLeavesNoStarsAndPlayGoesOn) {
  BoardOptions o;
  o.storedStars = 5;
  Board b(o);
  OpenEnergyFinished(b);
  // The time scale and the pointing hint are moved off their playing values, so the checks below
  // show that paying puts them back.
  b.engine().time.timeScale = 0.5f;
  b.ui->readouts->dicePointingCanvas->SetEnabled(false);
  b.ui->popups->twoBtnPopUp->btnOne->onClick.Invoke();
  EXPECT_EQ(b.h.prefs().GetInt("Stars"), 0);
  EXPECT_EQ(b.energy->currentEnergyCells, 10);
  EXPECT_EQ(b.FilledCells(), 10);
  EXPECT_FALSE(b.energy->energyFinished);
  EXPECT_TRUE(b.animator->GetBool("IsIdle"));
  EXPECT_FALSE(b.ui->popups->IsFlying());
  EXPECT_TRUE(b.ui->readouts->dicePointingCanvas->enabled());
  EXPECT_FLOAT_EQ(b.engine().time.timeScale, 1.0f);
  EXPECT_EQ(b.energy->energyFinishCounter, 1) << "the next emptying costs more";
}

TEST(EnergyContainer, PriceIsCheckedAgainstTheBalanceWhenTheBarRanOut) {
  BoardOptions o;
  // Below the first price of 5, so the bar runs out while the piece cannot pay.
  o.storedStars = 3;
  Board b(o);
  OpenEnergyFinished(b);
  // The balance is now 13, more than the price, yet the button must still refuse, because the
  // answer was settled when the bar ran out.
  b.player->AddStars(10); // earned while the pop-up is open
  b.ui->popups->twoBtnPopUp->btnOne->onClick.Invoke();
  EXPECT_EQ(b.h.prefs().GetInt("Stars"), 13) << "nothing is deducted";
  ASSERT_TRUE(b.IsOpen(b.ui->popups->oneBtnPopUp));
  EXPECT_EQ(b.ui->popups->oneBtnPopUp->infoText->text(),
            "Not Enough Stars. Please watch Ad to continue");
  EXPECT_TRUE(b.IsOpen(b.ui->popups->twoBtnPopUp)) << "the advertisement is still a way on";
  // Closing the notice must leave the energy pop-up beneath it open, or the player would have no
  // way on.
  b.ui->popups->oneBtnPopUp->btnOne->onClick.Invoke();
  EXPECT_FALSE(b.IsOpen(b.ui->popups->oneBtnPopUp));
  EXPECT_FALSE(b.ui->popups->IsFlying());
  EXPECT_TRUE(b.IsOpen(b.ui->popups->twoBtnPopUp));
}

TEST(EnergyContainer, AdvertisementNeedsTheNetwork) {
  Board b;
  OpenEnergyFinished(b);
  b.engine().network.Force(false);
  b.ui->popups->twoBtnPopUp->btnTwo->onClick.Invoke();
  ASSERT_TRUE(b.IsOpen(b.ui->popups->oneBtnPopUp));
  EXPECT_EQ(b.ui->popups->oneBtnPopUp->infoText->text(), "OOPS! INTERNET CONNECTION IS REQUIRED");
  EXPECT_TRUE(b.IsOpen(b.ui->popups->twoBtnPopUp));

  EXPECT_FALSE(b.h.log().Contains("ShowAdOnEnergyFinish: no rewarded-ad manager is running"))
      << "offline, no advertisement is asked for";

  // The offline refusal left the pop-up open, so the same button can be pressed again.
  b.engine().network.Force(true);
  b.ui->popups->twoBtnPopUp->btnTwo->onClick.Invoke();
  // The board runs no advertisement manager: the request reaches the point of asking for one.
  EXPECT_TRUE(b.h.log().Contains("ShowAdOnEnergyFinish: no rewarded-ad manager is running"));
}

TEST(EnergyContainer, AdvertisementCompletionRefillsLikePaying) {
  Board b;
  OpenEnergyFinished(b);
  // Called directly, as the board runs no advertisements. The refill is free: the stars stay at 0.
  b.energy->OnEnergyFinishedAdCompleted();
  EXPECT_EQ(b.FilledCells(), 10);
  EXPECT_FALSE(b.IsOpen(b.ui->popups->twoBtnPopUp));
  EXPECT_EQ(b.h.prefs().GetInt("Stars"), 0);
}

TEST(EnergyContainer, NextLevelRunStartsAtTheFirstPrice) {
  {
    Board b;
    OpenEnergyFinished(b);
    // The price rises with each emptying, paid or not: nothing was bought after the first, and the
    // second already asks 5 * 2 = 10.
    OpenEnergyFinished(b);
    EXPECT_EQ(b.ui->readouts->starInvestCount->text(), "10");
  }
  // The first board is gone by now, and the new one counts its emptyings from zero again.
  Board again;
  OpenEnergyFinished(again);
  EXPECT_EQ(again.ui->readouts->starInvestCount->text(), "5");
}

} // namespace

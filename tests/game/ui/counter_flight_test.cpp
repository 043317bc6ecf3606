// What the player earns reaches its counter as a player sees it: icons fly from where it was
// earned, and the counter's number climbs frame by frame to the saved total.
#include "game/board/coin_offers.hpp"
#include "game/ui/carried_reward.hpp"
#include "game/ui/counter_flight.hpp"
#include "game/ui/popups.hpp"
#include "game/ui/readouts.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/game/ads/ads_fixture.hpp"
#include "tests/game/board/effects_test_support.hpp"

namespace {

using namespace effects_test;
using game::CounterFlight;

// The numbers a label shows over `seconds`, frame by frame, and whether icons flew meanwhile.
struct Watch {
  // Readings stay in frame order, equal neighbours included, because ExpectRollUp judges the
  // first, the last and the order between them.
  std::vector<int> shown;
  bool iconsFlew = false;
};

// Reads the label before each step, so the first entry is the number from before the flight had a
// frame to run. The label must begin with a whole number, since std::stoi throws on text without
// one.
Watch WatchCounter(testing_support::GameHarness& h, const engine::Text& label,
                   const CounterFlight& counter, double seconds) {
  Watch w;
  // The cast drops the fraction and the 1 makes up for it, so the watch covers at least the time
  // asked for. With frames of 1/45 s, 1.5 s is 67.5 frames: 67 + 1 = 68 steps and 69 readings.
  const int frames = static_cast<int>(seconds / h.frameTime()) + 1;
  for (int i = 0; i < frames; ++i) {
    w.shown.push_back(std::stoi(label.text()));
    // Latches: a single frame with icons in the air is enough, even if they have landed long
    // before the watch ends.
    w.iconsFlew = w.iconsFlew || counter.isFlying();
    h.Step();
  }
  // The loop reads before it steps, so the result of the last step is picked up here.
  w.shown.push_back(std::stoi(label.text()));
  return w;
}

// Climbs from `from` to `to` without a step back, through at least one number in between.
void ExpectRollUp(const Watch& w, int from, int to) {
  // front() and back() need an entry. A failed ASSERT leaves only this helper, and the calling
  // test runs on.
  ASSERT_FALSE(w.shown.empty());
  EXPECT_EQ(w.shown.front(), from) << "the counter waits for the icons";
  EXPECT_EQ(w.shown.back(), to);
  // Equal neighbours count as sorted, so the frames in which the number waits for the icons do no
  // harm.
  EXPECT_TRUE(std::is_sorted(w.shown.begin(), w.shown.end())) << "a roll-up never steps back";
  // The checks above would also pass for a jump such as 0, 0, 10. This one asks for a number
  // strictly between the ends, for example 4.
  EXPECT_TRUE(std::any_of(w.shown.begin(), w.shown.end(), [&](int v) {
    return v > from && v < to;
  })) << "the number climbs through the values between";
}

TEST(CounterFlight, StarsBoughtInTheStoreFlyFromTheRowAndRollUp) {
  auto f = Play({Start(), Key(), Door(), Plain()});
  // Exactly the price of the package: the coin counter has to end on 0 below.
  f->harness().prefs().SetInt("Coins", 300);
  ASSERT_TRUE(f->StepToObjectiveAndClose()) << f->lastError();
  ASSERT_TRUE(f->harness().Click(*f->ui()->store));
  ASSERT_TRUE(f->harness().Click(*f->harness().Get("Buy10Stars").GetComponent<engine::Button>()))
      << f->harness().lastError();
  // The total is checked before the watch begins, so the climb from 0 to 10 that follows is
  // display only and not the payment itself.
  EXPECT_EQ(Stars(*f), 10) << "saved at once";
  const Watch w = WatchCounter(f->harness(), *f->ui()->readouts->starNum,
                               *game::CounterOf(f->ui()->readouts->starNum), 1.5);
  EXPECT_TRUE(w.iconsFlew) << "stars fly from the row";
  ExpectRollUp(w, 0, 10);
  EXPECT_EQ(f->ui()->readouts->coinsNum->text(), "0")
      << "the price rolled the coins down meanwhile";
}

TEST(CounterFlight, OfferCoinsFlyInAfterTheAdvertisementCloses) {
  ads_test::AdsGame g;
  ASSERT_TRUE(g.f.StepToObjectiveAndClose()) << g.f.lastError();
  ASSERT_TRUE(g.StepUntilRewardedReady());
  ASSERT_TRUE(g.h().Click(*g.f.ui()->store));
  ASSERT_TRUE(g.h().Click(*g.gc().coinOffers->offers[0].watchAdBtn)) << g.h().lastError();
  ASSERT_TRUE(g.WatchAndClose());
  // The saved coins already stand at 500 while the label must still read 0 in the first reading
  // below, which shows that the counter trails the total.
  ASSERT_EQ(g.engine().prefs().GetInt("Coins"), 500);
  const engine::Text& label = *g.f.ui()->readouts->coinsNum;
  const Watch w = WatchCounter(g.h(), label, *game::CounterOf(&label), 1.5);
  EXPECT_TRUE(w.iconsFlew) << "the coins fly from the offer's row";
  ExpectRollUp(w, 0, 500);
}

TEST(CounterFlight, AGemsStarRollsTheStarCounterUpWhenItLands) {
  auto f = Play({Start(), F::Reward(game::RewardType::GEMS), Key(), Door()});
  f->harness().prefs().SetInt("Stars", 4);
  ASSERT_TRUE(f->StepToObjectiveAndClose());
  ASSERT_TRUE(f->RollAndWalk(1)) << f->lastError();
  // Stops as soon as the saved total turns 5, which leaves the label to be caught still on 4. A
  // fixed wait could run past that moment.
  ASSERT_TRUE(f->harness().StepUntil([&] { return Stars(*f) == 5; }, 5.0));
  EXPECT_EQ(f->ui()->readouts->starNum->text(), "4") << "the number follows on the next frames";
  f->harness().StepSeconds(1.0);
  EXPECT_EQ(f->ui()->readouts->starNum->text(), "5");
}

TEST(CounterFlight, EnergyFromAPopUpFliesIntoTheBar) {
  auto f = Play({Start(), F::Reward(game::RewardType::ENERGY_GETS_FULL), Key(), Door()});
  ASSERT_TRUE(f->StepToObjectiveAndClose());
  ASSERT_TRUE(f->RollAndWalk(1)) << f->lastError();
  ASSERT_TRUE(f->StepUntilOpen(f->ui()->popups->oneBtnPopUp));
  f->harness().StepSeconds(1.0);
  ASSERT_TRUE(f->ClickPopupButton(f->ui()->popups->oneBtnPopUp)) << f->lastError();
  CounterFlight& bar = *f->ui()->readouts->energyFlight;
  // The flight is looked for one frame after the click on the pop-up's button.
  f->harness().Step();
  ASSERT_TRUE(bar.isFlying()) << "the cell flies from the pop-up";
  // The same icon is followed from take-off to landing. The reference stays usable after the
  // flight because a landed icon is hidden, not destroyed.
  const engine::SceneObject& icon = *bar.icons.front();
  EXPECT_TRUE(icon.activeInHierarchy());
  // Distances are compared in world space, as the icon and the target need not share a parent.
  const float startGap = glm::distance(icon.WorldPosition(), bar.target->WorldPosition());
  f->harness().StepSeconds(0.3);
  EXPECT_LT(glm::distance(icon.WorldPosition(), bar.target->WorldPosition()), startGap)
      << "on its way to the bar";
  ASSERT_TRUE(f->harness().StepUntil([&] { return !bar.isFlying(); }, 2.0));
  EXPECT_FALSE(icon.activeInHierarchy()) << "landed and put away";
  // Landing and counting are separate: the bar gets another second to reach its full 10 after the
  // last icon is gone.
  f->harness().StepSeconds(1.0);
  EXPECT_EQ(bar.shownValue(), 10);
}

// The click on the store row prepares a flight from that row, but the purchase is refused for lack
// of coins. A star earned later from a gem must not use that stale starting point.
TEST(CounterFlight, AnArmingLapsesWhenNothingIsEarnedInItsFrame) {
  auto f = Play({Start(), F::Reward(game::RewardType::GEMS), Key(), Door()});
  f->harness().prefs().SetInt("Coins", 10); // too few for any star package
  ASSERT_TRUE(f->StepToObjectiveAndClose());
  ASSERT_TRUE(f->harness().Click(*f->ui()->store));
  ASSERT_TRUE(f->harness().Click(*f->harness().Get("Buy1Star").GetComponent<engine::Button>()));
  ASSERT_TRUE(f->StepUntilOpen(f->ui()->popups->oneBtnPopUp, 1.0));
  ASSERT_TRUE(f->ClickPopupButton(f->ui()->popups->oneBtnPopUp)) << f->lastError();
  // Hidden directly and not through a button, so that the store does not lie over the die for the
  // roll.
  f->harness().Get("StorePanel").SetActive(false);
  ASSERT_TRUE(f->RollAndWalk(1)) << f->lastError();
  // The gem's own star flies to the counter; the store row's arming is long gone.
  const CounterFlight& stars = *game::CounterOf(f->ui()->readouts->starNum);
  // Collected inside the predicate, because a flight could start and end between two looks from
  // outside.
  bool flew = false;
  ASSERT_TRUE(f->harness().StepUntil(
      [&] {
        flew = flew || stars.isFlying();
        // Waits for the label as well as the saved total, so the watch reaches to the moment the
        // counter has taken the star in.
        return Stars(*f) == 1 && f->ui()->readouts->starNum->text() == "1";
      },
      8.0));
  EXPECT_FALSE(flew) << "no second flight from the store row";
}

TEST(CounterFlight, ALevelsCoinsFlyInWithTheNextLevelsDisplay) {
  testing_support::GamePlayOptions o;
  o.content = F::ContentWithLevel(F::MakeLevel({Start(), Key(), Door(), Plain()}), 0);
  // The second level goes behind the one at index 0, so winning level 1 leads to it as level 2.
  o.content->levels.push_back(F::MakeLevel({Start(), Key(), Door()}));
  GamePlayFixture f(std::move(o));
  f.harness().prefs().SetInt("Coins", 20);
  ASSERT_TRUE(f.StepToObjectiveAndClose());
  ASSERT_TRUE(f.RollAndWalk(1)) << f.lastError();
  ASSERT_TRUE(f.StepUntilOpen(f.ui()->popups->oneBtnPopUp, 6.0)); // "You got the key"
  ASSERT_TRUE(f.ClickPopupButton(f.ui()->popups->oneBtnPopUp)) << f.lastError();
  ASSERT_TRUE(f.StepUntilIdle() && f.RollAndWalk(1));
  ASSERT_TRUE(f.StepUntilOpen(f.ui()->popups->tutorialWinScreen, 5.0));
  ASSERT_TRUE(f.ClickPopupButton(f.ui()->popups->tutorialWinScreen)) << f.lastError();
  // 20 coins from the start and 50 for the first level make 70. The label must still show 20 when
  // the next level's display comes in.
  ASSERT_EQ(Coins(f), 70) << "paid as the next level loads";
  f.harness().Step(2);
  ASSERT_EQ(f.controller()->levelnumber, 2);
  // The display comes in before the level's objective: the coins fly in while their counter
  // shows and have landed when the objective pop-up dims it.
  const engine::Text& label = *f.ui()->readouts->coinsNum;
  const CounterFlight& counter = *game::CounterOf(&label);
  // Readings start only when the label can be seen, so the 20 that opens the roll-up is a number
  // the player gets to see.
  ASSERT_TRUE(f.harness().StepUntil([&] { return label.isActiveAndEnabled(); }, 6.0));
  Watch w;
  bool dimmedWhileFlying = false;
  // The cap of 400 readings keeps the loop from running for ever if the objective never opens; the
  // check that it is open then fails the test.
  while (!f.IsOpen(f.ui()->popups->oneBtnPopUp) && w.shown.size() < 400) {
    w.shown.push_back(std::stoi(label.text()));
    w.iconsFlew = w.iconsFlew || counter.isFlying();
    dimmedWhileFlying =
        dimmedWhileFlying || (counter.isFlying() && f.ui()->objectiveBg->activeInHierarchy());
    f.harness().Step();
  }
  EXPECT_FALSE(dimmedWhileFlying) << "the objective's backdrop comes with its pop-up";
  // The loop ends after a step whose number it has not read, so that last number is added here.
  w.shown.push_back(std::stoi(label.text()));
  ASSERT_TRUE(f.IsOpen(f.ui()->popups->oneBtnPopUp)) << "the objective opens";
  EXPECT_EQ(f.PopupText(f.ui()->popups->oneBtnPopUp), "Roll the dice for Player Movement");
  EXPECT_TRUE(w.iconsFlew);
  ExpectRollUp(w, 20, 70);
  EXPECT_FALSE(counter.isFlying()) << "landed before the pop-up";
  // Nothing is left to carry into a later level.
  EXPECT_EQ(f.engine().FindObjectOfType<game::CarriedReward>(), nullptr);
}

} // namespace

/*
 * Checks what the store pays out and what it refuses, for coin offers and star packages. Each test
 * builds its own four-tile level and calls the controller's coinOffers or storePanelController
 * directly, so no advertisement runs. The results are read back from the stored "Coins" and
 * "Stars", from the offers' counters and buttons, and from the one-button pop-up. Tests of
 * Purchase force the network state before the call.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/log/log.hpp"
#include "engine/net/reachability.hpp"
#include "engine/prefs/preference_store.hpp"
#include "game/board/coin_offers.hpp"
#include "game/board/store_panel_controller.hpp"
#include "game/ui/popups.hpp"
#include "tests/game/board/effects_test_support.hpp"

namespace {

using namespace effects_test;

std::unique_ptr<GamePlayFixture> Level() {
  auto f = Play({Start(), Key(), Door(), Plain()});
  f->harness().Step();
  return f;
}

// What a watched advertisement's completion does: it counts for the offer that asked for it.
TEST(CoinOffers, AWatchedAdvertisementCountsOnlyForItsOffer) {
  auto f = Level();
  game::GameController& gc = *f->controller();
  // Offer numbers count from 1 here while the offers list counts from 0, so number 3 is offers[2].
  gc.coinOffers->OnCoinsReceivedAdCompleted(1);
  gc.coinOffers->OnCoinsReceivedAdCompleted(3);
  EXPECT_EQ(Coins(*f), 500) << "offer 1 paid; offer 3 counted 1 of 3";
  EXPECT_EQ(gc.coinOffers->offers[0].watchedCountText->text(), "1");
  EXPECT_EQ(gc.coinOffers->offers[1].watchedAdCount, 0);
  EXPECT_EQ(gc.coinOffers->offers[2].watchedCountText->text(), "1");
  // A paid offer loses its button; offer 3 still lacks two of its three views and keeps it.
  EXPECT_FALSE(gc.coinOffers->offers[0].watchAdBtn->interactable);
  EXPECT_TRUE(gc.coinOffers->offers[2].watchAdBtn->interactable);
}

TEST(CoinOffers, OfferTwoPaysOnItsSecondAdvertisement) {
  auto f = Level();
  game::GameController& gc = *f->controller();
  for (int watched = 1; watched <= 2; ++watched) {
    gc.coinOffers->OnCoinsReceivedAdCompleted(2);
    EXPECT_EQ(gc.coinOffers->offers[1].watchedCountText->text(), std::to_string(watched));
  }
  EXPECT_EQ(Coins(*f), 1000);
  EXPECT_FALSE(gc.coinOffers->offers[1].watchAdBtn->interactable);
}

TEST(CoinOffers, AnOfferNumberOutsideOneToFiveDoesNothing) {
  auto f = Level();
  // 0 and 6 lie just outside the five offers on either side.
  f->controller()->coinOffers->OnCoinsReceivedAdCompleted(0);
  f->controller()->coinOffers->OnCoinsReceivedAdCompleted(6);
  EXPECT_EQ(Coins(*f), 0);
}

TEST(CoinOffers, WithoutInternetNothingIsAskedFor) {
  auto f = Level();
  game::GameController& gc = *f->controller();
  f->engine().network.Force(false);
  gc.coinOffers->Purchase(4);
  EXPECT_EQ(f->PopupText(f->ui()->popups->oneBtnPopUp), "OOPS! INTERNET CONNECTION IS REQUIRED");
}

TEST(CoinOffers, AnOfferTheStoreDoesNotHaveIsRefusedByName) {
  auto f = Level();
  game::GameController& gc = *f->controller();
  f->engine().network.Force(true);
  // Purchase takes a zero-based index, unlike the completion call: index 5 is one past the last
  // and is logged as offer 6.
  gc.coinOffers->Purchase(gc.coinOffers->offers.size());
  EXPECT_TRUE(
      f->harness().log().Contains("PurchaseCoinOffer: there is no coin offer 6 (the store has 5)"));
  EXPECT_FALSE(f->IsOpen(f->ui()->popups->oneBtnPopUp));
}

TEST(StorePanelController, StarPackagesNeedTheirPriceInCoins) {
  struct Case {
    size_t package; // of the shipped economy: 1, 3, 5, 10 and 15 stars
    int coins;
    int starsAdded;
    int coinsLeft;
  };
  // Exact prices are paired with one coin less: 50 coins buy package 0 and 49 do not. In the
  // second package's row 130 coins leave 30, a price of 100.
  const Case cases[] = {
      {0, 50, 1, 0},    {0, 49, 0, 49},  {1, 130, 3, 30},  {2, 200, 5, 0},
      {3, 299, 0, 299}, {4, 400, 15, 0}, {4, 399, 0, 399},
  };
  for (const Case& c : cases) {
    auto f = Level();
    f->engine().prefs().SetInt("Coins", c.coins);
    // Starting from two stars tells adding from overwriting: package 1 must give 2 + 3 = 5.
    f->engine().prefs().SetInt("Stars", 2);
    game::StorePanelController& store = *f->controller()->storePanelController;
    store.BuyStarPackage(f->content().tuning.economy.starPackages.at(c.package));
    EXPECT_EQ(Stars(*f), 2 + c.starsAdded) << c.coins << " coins";
    EXPECT_EQ(Coins(*f), c.coinsLeft) << c.coins << " coins";
    const bool refused = c.starsAdded == 0;
    EXPECT_FALSE(f->IsOpen(f->ui()->popups->oneBtnPopUp)) << "the notice waits 0.1 s";
    // The balances are settled within the call, but the refusal notice opens only after this wait.
    f->harness().StepSeconds(0.1);
    EXPECT_EQ(f->IsOpen(f->ui()->popups->oneBtnPopUp), refused) << c.coins << " coins";
    if (refused) {
      EXPECT_EQ(f->PopupText(f->ui()->popups->oneBtnPopUp), "You don't have enough coins");
    }
  }
}

} // namespace

/*
 * Checks that the wallet labels follow the coin and star totals held in the preferences. The
 * Wallet fixture builds a panel with two text children and hands them to the display; the tests
 * then change the preferences and step frames.
 */
#include <gtest/gtest.h>

#include "engine/core/scene_object.hpp"
#include "game/frontend/wallet_display.hpp"
#include "tests/support/game_harness.hpp"

namespace {

struct Wallet {
  testing_support::GameHarness h;
  engine::SceneObject* panel = nullptr;
  engine::Text* coins = nullptr;
  engine::Text* stars = nullptr;
  Wallet() {
    panel = &h.engine().CreateObject("Wallet");
    coins = &panel->CreateChild("Coins").AddComponent<engine::Text>();
    stars = &panel->CreateChild("Stars").AddComponent<engine::Text>();
    auto& display = panel->AddComponent<game::WalletDisplay>();
    display.coinsText = coins;
    display.starsText = stars;
  }
};

TEST(WalletDisplay, ShowsTheStoredTotalsAndFollowsThem) {
  Wallet w;
  w.h.Step();
  EXPECT_EQ(w.coins->text(), "0");
  EXPECT_EQ(w.stars->text(), "0");
  w.h.prefs().SetInt("Coins", 350);
  w.h.prefs().SetInt("Stars", 12);
  w.h.Step();
  EXPECT_EQ(w.coins->text(), "350");
  EXPECT_EQ(w.stars->text(), "12");
}

TEST(WalletDisplay, ChangesWhileHiddenShowWhenItIsShownAgain) {
  Wallet w;
  w.h.Step();
  w.panel->SetActive(false);
  w.h.prefs().SetInt("Coins", 90);
  w.h.Step();
  // A hidden panel keeps its old text even though 90 is already stored.
  EXPECT_EQ(w.coins->text(), "0");
  w.panel->SetActive(true);
  // No step comes between: showing the panel must refresh the label at once, or the old total
  // would flash up.
  EXPECT_EQ(w.coins->text(), "90");
}

} // namespace

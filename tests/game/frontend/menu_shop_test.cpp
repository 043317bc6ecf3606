/*
 * Buys star packages in the menu's shop and checks the stored totals, the labels and the notice
 * for a purchase the player can't afford. Shop seeds the preferences, walks to the main menu and
 * opens the shop; each test then presses buttons and steps frames. Stored totals change with the
 * click, while the shop's own labels catch up later, so the tests read both.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/scene_object.hpp"
#include "game/frontend/menu_shop.hpp"
#include "tests/game/frontend/front_end_fixture.hpp"

namespace {

using front_end_testing::FrontEnd;

// The package buttons, in price order.
constexpr const char* kPackageButtons[] = {"Buy1Star", "Buy3Stars", "Buy5Stars", "Buy10Stars",
                                           "Buy15Stars"};

// The totals must be stored before ToMainMenu, so that the menu and the shop start from them. A
// constructor can't use ASSERT, so a failed click throws and the test ends with the harness's
// message.
struct Shop : FrontEnd {
  explicit Shop(int coins, int stars) {
    h.prefs().SetInt("Coins", coins);
    h.prefs().SetInt("Stars", stars);
    ToMainMenu();
    if (!h.Click(ButtonNamed(game::kShopButtonName)))
      throw std::runtime_error(h.lastError());
    h.Step();
  }
  // The default of -1 tells a missing key from a stored zero.
  int coins() { return h.prefs().GetInt("Coins", -1); }
  int stars() { return h.prefs().GetInt("Stars", -1); }
  const std::string& shown(const char* label) {
    return h.Get(label).GetComponent<engine::Text>()->text();
  }
};

TEST(MenuShop, EachPackageCostsItsPriceAtTheThreshold) {
  struct Package {
    int index;
    int price;
    int stars;
  };
  for (const Package p : {Package{0, 50, 1}, Package{1, 100, 3}, Package{2, 200, 5},
                          Package{3, 300, 10}, Package{4, 400, 15}}) {
    // Holding exactly the price must be enough: 50 coins buy the first package, leaving 0 coins
    // and 2 + 1 = 3 stars.
    Shop shop(p.price, 2);
    ASSERT_TRUE(shop.h.Click(shop.ButtonNamed(kPackageButtons[p.index]))) << shop.h.lastError();
    shop.h.Step();
    EXPECT_EQ(shop.coins(), 0) << p.price;
    EXPECT_EQ(shop.stars(), 2 + p.stars) << p.price;
    EXPECT_EQ(shop.shown("ShopStars"), "2") << "the stars fly from the row first";
    shop.h.StepSeconds(1.5);
    EXPECT_EQ(shop.shown("ShopStars"), std::to_string(2 + p.stars)) << p.price;
    EXPECT_EQ(shop.shown("ShopCoins"), "0") << p.price;
    EXPECT_FALSE(shop.Shows(game::kNotEnoughCoinsNoticeName)) << p.price;
  }
}

TEST(MenuShop, OneCoinShortShowsTheNoticeAfterATenthOfASecond) {
  for (const auto& [index, price] : {std::pair{0, 50}, std::pair{4, 400}}) {
    Shop shop(price - 1, 3);
    ASSERT_TRUE(shop.h.Click(shop.ButtonNamed(kPackageButtons[index])));
    EXPECT_FALSE(shop.Shows(game::kNotEnoughCoinsNoticeName)) << price;
    // The notice is delayed, so it must be absent right after the click; the extra step gives one
    // frame of slack past the tenth of a second.
    shop.h.StepSeconds(0.1);
    shop.h.Step();
    ASSERT_TRUE(shop.Shows(game::kNotEnoughCoinsNoticeName)) << price;
    EXPECT_EQ(shop.shown("NoticeText"), "You don't have enough coins");
    EXPECT_EQ(shop.coins(), price - 1);
    EXPECT_EQ(shop.stars(), 3);

    // The notice covers the shop until its button closes it.
    EXPECT_FALSE(shop.h.Click(shop.ButtonNamed(game::kShopCloseButtonName))) << price;
    ASSERT_TRUE(shop.h.Click(shop.ButtonNamed(game::kNoticeOkButtonName)));
    EXPECT_FALSE(shop.Shows(game::kNotEnoughCoinsNoticeName));
    EXPECT_TRUE(shop.h.Click(shop.ButtonNamed(game::kShopCloseButtonName)));
  }
}

TEST(MenuShop, StarsStopAtTheLargestTotal) {
  // The package adds 15 to a total 5 below the limit, so a plain sum would overflow by 10. The
  // total stops at the limit and the full 400 coins are still taken.
  const int top = std::numeric_limits<std::int32_t>::max();
  Shop shop(400, top - 5);
  ASSERT_TRUE(shop.h.Click(shop.ButtonNamed(kPackageButtons[4])));
  EXPECT_EQ(shop.stars(), top);
  EXPECT_EQ(shop.coins(), 0);
  shop.h.StepSeconds(1.5);
  EXPECT_EQ(shop.shown("ShopStars"), std::to_string(top)) << "the wallet shows it exactly";
}

TEST(MenuShop, TheMainScreenShowsWhatTheShopLeft) {
  Shop shop(1000, 0);
  ASSERT_TRUE(shop.h.Click(shop.ButtonNamed(kPackageButtons[3])));
  ASSERT_TRUE(shop.h.Click(shop.ButtonNamed(game::kShopCloseButtonName)));
  // One frame after closing is enough: 1000 - 300 leaves 700 coins, and the 10 stars show without
  // waiting for any flight.
  shop.h.Step();
  EXPECT_EQ(shop.shown(game::kWalletCoinsName), "700");
  EXPECT_EQ(shop.shown(game::kWalletStarsName), "10");
}

} // namespace

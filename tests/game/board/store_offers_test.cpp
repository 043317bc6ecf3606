/*
 * Checks the texts and prices of the store. Captions and button names are built from the package
 * or offer itself, so they follow its numbers, and the price of a star count is the cheapest
 * combination of packages.
 */
#include <gtest/gtest.h>

#include "game/board/store_offers.hpp"

namespace {

TEST(StarPackage, CaptionsAndButtonNamesAreFormattedFromThePackage) {
  // The cases cover singular and plural on both sides: 1 star, 3 stars, 1 coin, 50 coins.
  const struct {
    game::StarPackage package;
    const char* caption;
    const char* button;
  } cases[] = {
      {{1, 50}, "1 star - 50 coins", "Buy1Star"},
      {{3, 100}, "3 stars - 100 coins", "Buy3Stars"},
      {{15, 400}, "15 stars - 400 coins", "Buy15Stars"},
      {{2, 1}, "2 stars - 1 coin", "Buy2Stars"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(game::StarPackageCaption(c.package), c.caption);
    EXPECT_EQ(game::StarPackageButtonName(c.package), c.button);
  }
}

TEST(CoinOffer, CaptionsAndNamesAreFormattedFromTheOffer) {
  const struct {
    game::CoinOffer offer;
    const char* caption;
    const char* name;
  } cases[] = {
      {{1, 500}, "Watch 1 ad: 500 coins", "Offer500"},
      {{4, 2000}, "Watch 4 ads: 2000 coins", "Offer2000"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(game::CoinOfferCaption(c.offer), c.caption);
    EXPECT_EQ(game::CoinOfferName(c.offer), c.name);
  }
}

TEST(StarPackages, TheCoinsForStarsAreTheCheapestMixOfPackages) {
  const std::vector<game::StarPackage> packages = game::DefaultEconomy().starPackages;
  // Prices do not grow evenly: 5 and 6 stars both cost 200, and 9 and 10 both cost 300. Zero or a
  // negative count costs nothing.
  const std::pair<int, int> cases[] = {
      {0, 0},   {1, 50},  {2, 100},  {3, 100},  {4, 150}, {5, 200},
      {6, 200}, {9, 300}, {10, 300}, {16, 450}, {-4, 0},
  };
  for (const auto& [stars, coins] : cases)
    EXPECT_EQ(game::CoinsForStars(packages, stars), coins) << stars << " stars";
  // A count too large to price gives no value instead of a huge sum, so callers must handle the
  // empty result.
  EXPECT_EQ(game::CoinsForStars(packages, 1'000'000), std::nullopt) << "beyond any purchase";
  EXPECT_EQ(game::CoinsForStars({}, 1), std::nullopt) << "a store that sells no stars";
}

} // namespace

/*
 * Prices and words what the stores sell. The default offers are built here, a table of cheapest
 * totals answers what a number of stars costs, and the remaining functions turn a package or an
 * offer into captions, control names and an event name. No state is kept, so each result depends
 * on the arguments alone.
 */
#include "game/board/store_offers.hpp"

#include <algorithm>
#include <limits>
#include <vector>

namespace game {

namespace {
std::string Counted(int count, const char* singular, const char* plural) {
  return std::to_string(count) + " " + (count == 1 ? singular : plural);
}
} // namespace

Economy DefaultEconomy() {
  Economy e;
  e.starPackages = {{1, 50}, {3, 100}, {5, 200}, {10, 300}, {15, 400}};
  e.coinOffers = {{1, 500}, {2, 1000}, {3, 1500}, {4, 2000}, {5, 2500}};
  e.energyStarPriceStep = 5;
  return e;
}

std::optional<int> CoinsForStars(const std::vector<StarPackage>& packages, int stars) {
  if (stars <= 0)
    return 0;
  constexpr int kMostStarsAsked = 100000; // no price comes near; a bigger ask buys nothing
  if (stars > kMostStarsAsked)
    return std::nullopt;
  // cheapest[n]: the fewest coins for at least n stars, n up to the stars asked for.
  constexpr int kNone = std::numeric_limits<int>::max();
  // Filled from 1 upwards, so each entry builds on smaller asks already solved. kNone marks an ask
  // with no purchase yet and is tested before a price is added, since the sum would overflow.
  std::vector<int> cheapest(static_cast<size_t>(stars) + 1, kNone);
  cheapest[0] = 0;
  for (int n = 1; n <= stars; ++n) {
    for (const StarPackage& package : packages) {
      // A count of zero would refer to the entry being filled, a negative one to entries after it.
      if (package.stars <= 0)
        continue;
      // Clamping at 0 lets a package overshoot: with the default packages 14 stars cost 400 by the
      // 15-star one, against 450 for 10 + 3 + 1.
      const int rest = cheapest[static_cast<size_t>(std::max(0, n - package.stars))];
      if (rest != kNone)
        cheapest[static_cast<size_t>(n)] =
            std::min(cheapest[static_cast<size_t>(n)], rest + package.price);
    }
  }
  const int coins = cheapest[static_cast<size_t>(stars)];
  return coins == kNone ? std::nullopt : std::optional<int>(coins);
}

std::string StarPackageCaption(const StarPackage& package) {
  return Counted(package.stars, "star", "stars") + " - " + Counted(package.price, "coin", "coins");
}

std::string StarPackageButtonName(const StarPackage& package) {
  return "Buy" + std::to_string(package.stars) + (package.stars == 1 ? "Star" : "Stars");
}

std::string CoinOfferCaption(const CoinOffer& offer) {
  return "Watch " + Counted(offer.adsNeeded, "ad", "ads") + ": " + std::to_string(offer.coins) +
         " coins";
}

std::string CoinOfferName(const CoinOffer& offer) {
  return "Offer" + std::to_string(offer.coins);
}

std::string CoinOfferEvent(const CoinOffer& offer) {
  return "Gameplay:StorePanel:" + std::to_string(offer.coins) + "CoinsRecived";
}

} // namespace game

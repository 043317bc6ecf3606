#pragma once
// What the game sells (the economy of assets/tuning.json): the star packages bought with coins,
// the coin offers paid after a number of watched rewarded advertisements, and what a refill of
// an empty energy bar costs in stars. Both stores, their buttons and captions, the game
// controller's offers, the energy bar and the balance simulator read the one Economy the
// content holds; a new package or offer is one more row of the file.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace game {

struct StarPackage {
  int stars;
  int price; // in coins
  friend bool operator==(const StarPackage&, const StarPackage&) = default;
};

struct CoinOffer {
  int adsNeeded;
  int coins;
  friend bool operator==(const CoinOffer&, const CoinOffer&) = default;
};

struct Economy {
  std::vector<StarPackage> starPackages;
  std::vector<CoinOffer> coinOffers;
  // Each emptying of the energy bar in a level run costs this many stars more than the last.
  int energyStarPriceStep = 0;
  friend bool operator==(const Economy&, const Economy&) = default;
};

// What a tuning without an "economy" section sells.
Economy DefaultEconomy();

// The fewest coins that buy at least `stars` stars of `packages`, repeated as needed (0 for
// none); nullopt when no package sells stars or the ask is beyond any purchase.
std::optional<int> CoinsForStars(const std::vector<StarPackage>& packages, int stars);

// "3 stars - 100 coins", in both stores.
std::string StarPackageCaption(const StarPackage& package);
// "Buy1Star", "Buy3Stars": the package's button, the same in both stores.
std::string StarPackageButtonName(const StarPackage& package);
// "Watch 2 ads: 1000 coins".
std::string CoinOfferCaption(const CoinOffer& offer);
// "Offer1000": the stem of the offer's button and label names.
std::string CoinOfferName(const CoinOffer& offer);
// "Gameplay:StorePanel:1000CoinsRecived": the design event sent for each advertisement counted.
std::string CoinOfferEvent(const CoinOffer& offer);

} // namespace game

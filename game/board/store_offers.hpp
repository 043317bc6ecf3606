#pragma once
// What the stores sell: the star packages bought with coins, and the coin offers paid after a
// number of watched rewarded advertisements. Both stores, their buttons and their captions read
// these tables; a new package or offer is one more row.
#include <array>
#include <cstddef>
#include <optional>
#include <string>

namespace game {

struct StarPackage {
  int stars;
  int price; // in coins
};

inline constexpr std::array kStarPackages{
    StarPackage{1, 50},   StarPackage{3, 100},  StarPackage{5, 200},
    StarPackage{10, 300}, StarPackage{15, 400},
};

struct CoinOffer {
  int adsNeeded;
  int coins;
  const char* event; // the design event sent when the offer pays
};

// The game controller keeps one counter, flag, button and label per offer (coin_offers.cpp).
inline constexpr std::array kCoinOffers{
    CoinOffer{1, 500, "Gameplay:StorePanel:500CoinsRecived"},
    CoinOffer{2, 1000, "Gameplay:StorePanel:1000CoinsRecived"},
    CoinOffer{3, 1500, "Gameplay:StorePanel:1500CoinsRecived"},
    CoinOffer{4, 2000, "Gameplay:StorePanel:2000CoinsRecived"},
    CoinOffer{5, 2500, "Gameplay:StorePanel:2500CoinsRecived"},
};

// The fewest coins that buy at least `stars` stars in the store, packages repeated as needed
// (0 for none); nullopt when no package sells stars or the ask is beyond any purchase.
std::optional<int> CoinsForStars(int stars);

// "3 stars - 100 coins", in both stores.
std::string StarPackageCaption(const StarPackage& package);
// "Buy1Star", "Buy3Stars": the package's button, the same in both stores.
std::string StarPackageButtonName(const StarPackage& package);
// "Watch 2 ads: 1000 coins".
std::string CoinOfferCaption(const CoinOffer& offer);
// "Offer1000": the stem of the offer's button and label names.
std::string CoinOfferName(const CoinOffer& offer);

} // namespace game

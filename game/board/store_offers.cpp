#include "game/board/store_offers.hpp"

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

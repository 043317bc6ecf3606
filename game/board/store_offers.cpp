/*
 * Builds the captions and object names of store rows from their amounts, so the text follows the
 * offer tables.
 */
#include "game/board/store_offers.hpp"

namespace game {

namespace {
// Only exactly 1 takes the singular, so a count of 0 reads "0 coins"; the plural is passed whole,
// not derived.
std::string Counted(int count, const char* singular, const char* plural) {
  return std::to_string(count) + " " + (count == 1 ? singular : plural);
}
} // namespace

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

} // namespace game

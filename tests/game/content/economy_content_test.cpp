// The economy section of the tuning: what the stores sell and what a refill costs, each fault
// named with the file and the field.
#include "game/content/tuning_content.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using game::ContentErrorKind;

// Splices the economy text unchecked into an otherwise valid tuning, so a fault can come only from
// that text. An empty string leaves the whole section out; the comma belongs to the spliced part,
// so the JSON stays valid either way.
std::string TuningWith(const std::string& economy) {
  return R"({
  "dice": {"size": 1.4, "pos": [[0,0,0],[90,0,0],[0,0,-90],[0,0,90],[-90,0,0],[180,0,0]]},
  "player": {"speed": 5, "angularSpeed": 720},
  "board": {"tileSpacing": 2.4},
  "camera": {"horizontalFoV": 38.55, "blendTime": 1.5},
  "loadingSpeed": 0.5)" +
         (economy.empty() ? "" : ",\n  \"economy\": " + economy) + "\n}";
}

// Takes the rows as comma-separated objects without the list's brackets, and the step as text so
// that a case can pass "-5". An empty string for the rows gives an empty list, not a missing one.
std::string Economy(const std::string& packages, const std::string& offers,
                    const std::string& step = "5") {
  return R"({"starPackages": [)" + packages + R"(], "coinOffers": [)" + offers +
         R"(], "energyStarPriceStep": )" + step + "}";
}

// Two valid rows to build on: a case that appends a third must start it with a comma, and that row
// then has index 2.
const std::string kPackages = R"({"stars": 1, "price": 50}, {"stars": 3, "price": 100})";
const std::string kOffers = R"({"ads": 1, "coins": 500}, {"ads": 2, "coins": 1000})";

TEST(EconomyContent, ATuningWithoutAnEconomySellsTheDefaultOne) {
  auto tuning = game::ParseTuning(TuningWith(""), "tuning.json");
  ASSERT_TRUE(tuning.ok()) << tuning.error().Message();
  EXPECT_EQ(tuning.value().economy, game::DefaultEconomy());
}

TEST(EconomyContent, EveryRowIsReadInItsOrder) {
  auto tuning =
      game::ParseTuning(TuningWith(Economy(R"({"stars": 2, "price": 75}, {"stars": 7, "price": 0})",
                                           R"({"ads": 3, "coins": 40})", "9")),
                        "tuning.json");
  ASSERT_TRUE(tuning.ok()) << tuning.error().Message();
  const game::Economy& e = tuning.value().economy;
  // Comparing whole vectors catches a lost, added or swapped row as well as a wrong number. The
  // second package also shows that a price of 0 is accepted.
  EXPECT_EQ(e.starPackages, (std::vector<game::StarPackage>{{2, 75}, {7, 0}}));
  EXPECT_EQ(e.coinOffers, (std::vector<game::CoinOffer>{{3, 40}}));
  EXPECT_EQ(e.energyStarPriceStep, 9);
}

// One faulty economy section with the error it must give. The economy is the section's full JSON
// text, and the field is a path from the root of the tuning, with rows counted from 0.
struct BadEconomyCase {
  const char* name;
  std::string economy;
  ContentErrorKind kind;
  const char* field;
  const char* needle;
};

class EconomyErrors : public testing::TestWithParam<BadEconomyCase> {};

TEST_P(EconomyErrors, NameTheFileAndTheField) {
  const BadEconomyCase& c = GetParam();
  auto result = game::ParseTuning(TuningWith(c.economy), "tuning.json");
  ASSERT_FALSE(result.ok());
  const game::ContentError& e = result.error();
  EXPECT_EQ(e.kind, c.kind) << e.Message();
  EXPECT_EQ(e.field, c.field) << e.Message();
  // With a start position of 0, rfind can match only at the front, so this is a prefix check: the
  // message has to open with, say, "tuning.json: economy.starPackages[0].price".
  EXPECT_EQ(e.Message().rfind(std::string("tuning.json: ") + c.field, 0), 0u) << e.Message();
  EXPECT_NE(e.Message().find(c.needle), std::string::npos) << e.Message();
}

// Where a section holds two faults, the case also fixes which one is reported: a misspelt name
// comes before the price or list it leaves missing, and before the empty starPackages in
// MisspeltSection. Duplicates go by one field alone: packages of 3 stars at 100 and 90 clash, and
// so do offers of 500 coins for 1 and 3 ads. The later row is named, so both appended rows give
// index 2.
INSTANTIATE_TEST_SUITE_P(
    EconomyContent, EconomyErrors,
    testing::Values(
        BadEconomyCase{"NegativePrice", Economy(R"({"stars": 1, "price": -50})", kOffers),
                       ContentErrorKind::OutOfRange, "economy.starPackages[0].price",
                       "between 0 and"},
        BadEconomyCase{"NoStars", Economy(R"({"stars": 0, "price": 50})", kOffers),
                       ContentErrorKind::OutOfRange, "economy.starPackages[0].stars",
                       "between 1 and"},
        BadEconomyCase{"PriceAsText", Economy(R"({"stars": 1, "price": "50"})", kOffers),
                       ContentErrorKind::WrongType, "economy.starPackages[0].price",
                       "whole number"},
        BadEconomyCase{"MisspeltRowField", Economy(R"({"stars": 1, "prize": 50})", kOffers),
                       ContentErrorKind::UnknownField, "economy.starPackages[0].prize",
                       "stars, price"},
        BadEconomyCase{"RowNotAnObject", Economy("[1, 50]", kOffers), ContentErrorKind::WrongType,
                       "economy.starPackages[0]", "expected an object"},
        BadEconomyCase{"TwoPackagesOfThreeStars",
                       Economy(kPackages + R"(, {"stars": 3, "price": 90})", kOffers),
                       ContentErrorKind::Duplicate, "economy.starPackages[2].stars",
                       "economy.starPackages[1] sells 3 stars too"},
        BadEconomyCase{"NothingToSell", Economy("", kOffers), ContentErrorKind::OutOfRange,
                       "economy.starPackages", "1 to 8 star packages, found 0"},
        BadEconomyCase{"OfferOfNoAds", Economy(kPackages, R"({"ads": 0, "coins": 500})"),
                       ContentErrorKind::OutOfRange, "economy.coinOffers[0].ads", "between 1 and"},
        BadEconomyCase{"TwoOffersOfTheSameCoins",
                       Economy(kPackages, kOffers + R"(, {"ads": 3, "coins": 500})"),
                       ContentErrorKind::Duplicate, "economy.coinOffers[2].coins", "pays 500"},
        BadEconomyCase{"NegativeRefillStep", Economy(kPackages, kOffers, "-5"),
                       ContentErrorKind::OutOfRange, "economy.energyStarPriceStep",
                       "between 0 and"},
        BadEconomyCase{"MissingList",
                       R"({"starPackages": [{"stars": 1, "price": 5}], "energyStarPriceStep": 5})",
                       ContentErrorKind::MissingField, "economy.coinOffers", "required"},
        BadEconomyCase{"MisspeltSection",
                       R"({"starPackages": [], "coinOffer": [], "energyStarPriceStep": 5})",
                       ContentErrorKind::UnknownField, "economy.coinOffer", "coinOffers"}),
    [](const testing::TestParamInfo<BadEconomyCase>& info) {
      // GoogleTest makes this part of the test's full name, so names must differ within the table
      // and hold no spaces.
      return std::string(info.param.name);
    });

} // namespace

/*
 * Feeds the SDK-key and ad-unit-id checks tables of strings that sit on either side of their
 * length and alphabet limits, and pins the label texts of two ad formats.
 */
#include "services/ads/ad_mediation.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(AdMediation, SdkKeysAre86LettersDigitsOrUnderscores) {
  const std::string good(86, 'a');
  struct Case {
    std::string key;
    bool valid;
  };
  // Rows with a wrong character keep the right length (85 + 1 = 86), so only the character can
  // fail them. The mixed row also adds up: 43 + 42 + 1 = 86.
  const Case cases[] = {
      {good, true},
      {std::string(43, 'Z') + std::string(42, '9') + "_", true},
      {std::string(85, 'a'), false},
      {std::string(87, 'a'), false},
      {"", false},
      {std::string(85, 'a') + "-", false},
      {std::string(85, 'a') + " ", false},
      {std::string(85, 'a') + "\xc3", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(services::IsValidSdkKey(c.key), c.valid) << c.key.size() << " chars: " << c.key;
}

TEST(AdMediation, AdUnitIdsAreSixteenHexadecimalDigits) {
  struct Case {
    const char* id;
    bool valid;
  };
  // The id with "0x" in front is 16 characters long too, so it must be refused for its x and not
  // for its length.
  for (const Case c :
       {Case{"0123456789abcdef", true}, Case{"0123456789ABCDEF", true},
        Case{"0123456789abcde", false}, Case{"0123456789abcdef0", false},
        Case{"0123456789abcdeg", false}, Case{"", false}, Case{"0x23456789abcdef", false}}) {
    EXPECT_EQ(services::IsValidAdUnitId(c.id), c.valid) << c.id;
  }
}

TEST(AdMediation, FormatLabels) {
  EXPECT_EQ(services::ToString(services::AdFormat::Rewarded), "REWARDED");
  EXPECT_EQ(services::ToString(services::AdFormat::Interstitial), "INTER");
}

} // namespace

#include "engine/prefs/preference_file.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>

namespace engine {
namespace {

PreferenceEntries RoundTrip(const PreferenceEntries& entries) {
  std::string error;
  auto parsed = ParsePreferences(SerializePreferences(entries), error);
  EXPECT_TRUE(parsed) << error;
  return parsed.value_or(PreferenceEntries{});
}

TEST(PreferenceFile, RoundTripsEveryFloatBitExactly) {
  std::vector<float> floats = {0.1f,
                               -0.1f,
                               0.2f,
                               0.5f,
                               -0.0f,
                               0.0f,
                               std::numeric_limits<float>::min(),
                               std::numeric_limits<float>::denorm_min(),
                               -std::numeric_limits<float>::max(),
                               std::numeric_limits<float>::infinity(),
                               -std::numeric_limits<float>::infinity(),
                               FloatFromBits(0x7fc00001u), // NaN with a payload
                               FloatFromBits(0xffa00000u)};
  std::mt19937 random(20240611);
  for (int i = 0; i < 2000; ++i)
    floats.push_back(FloatFromBits(std::uint32_t(random())));

  PreferenceEntries entries;
  for (std::size_t i = 0; i < floats.size(); ++i)
    entries["f" + std::to_string(i)] = floats[i];
  const PreferenceEntries back = RoundTrip(entries);
  ASSERT_EQ(back.size(), entries.size());
  for (std::size_t i = 0; i < floats.size(); ++i) {
    const std::string key = "f" + std::to_string(i);
    EXPECT_EQ(FloatToBits(std::get<float>(back.at(key))), FloatToBits(floats[i])) << key;
  }
}

TEST(PreferenceFile, RoundTripsIntegersAndAnyUtf8Text) {
  const PreferenceEntries entries = {
      {"Coins", std::int32_t{150}},
      {"min", std::numeric_limits<std::int32_t>::min()},
      {"max", std::numeric_limits<std::int32_t>::max()},
      {"consent", std::string("agreed")},
      {"key \"with\" quotes\nand newline\\", std::string("value \"q\"\n\t\\ \xE2\x82\xAC")},
      {"\xF0\x9F\x8E\xB2", std::string("\xD0\xBA\xD1\x83\xD0\xB1\xD0\xB8\xD0\xBA")},
      {"nul", std::string("a\0b", 3)},
      {"empty", std::string()},
  };
  EXPECT_EQ(RoundTrip(entries), entries);
}

TEST(PreferenceFile, KeepsTheTypeOfEachEntry) {
  const PreferenceEntries entries = {{"i", std::int32_t{1}}, {"f", 1.0f}, {"t", std::string("1")}};
  const PreferenceEntries back = RoundTrip(entries);
  EXPECT_TRUE(std::holds_alternative<std::int32_t>(back.at("i")));
  EXPECT_TRUE(std::holds_alternative<float>(back.at("f")));
  EXPECT_TRUE(std::holds_alternative<std::string>(back.at("t")));
}

TEST(PreferenceFile, ReadsAHandWrittenFile) {
  std::string error;
  const auto entries = ParsePreferences(R"({"format": "tavlon-preferences", "version": 1,
      "entries": {"Coins": {"int": 5}, "_MUSIC": {"float": 0.2}, "consent": {"text": "agreed"},
                  "bits": {"floatBits": "0x3f800000"}}})",
                                        error);
  ASSERT_TRUE(entries) << error;
  EXPECT_EQ(std::get<std::int32_t>(entries->at("Coins")), 5);
  EXPECT_EQ(std::get<float>(entries->at("_MUSIC")), 0.2f);
  EXPECT_EQ(std::get<std::string>(entries->at("consent")), "agreed");
  EXPECT_EQ(std::get<float>(entries->at("bits")), 1.0f);
}

TEST(PreferenceFile, RejectsBadFilesSayingWhatAndWhere) {
  const auto file = [](const std::string& entries) {
    return R"({"format": "tavlon-preferences", "version": 1, "entries": {)" + entries + "}}";
  };
  struct Case {
    std::string bytes;
    std::string error;
  };
  const Case cases[] = {
      {"", "the file is empty"},
      {"garbage", "not valid JSON: parse error at line 1, column 1"},
      {R"({"format": "tavlon-preferences", "version": 1, "entries": {"Coins": {"int": 5)",
       "not valid JSON: parse error"},
      {"[1, 2]", "expected a JSON object at the top level"},
      {R"({"version": 1, "entries": {}})", "\"format\" is not \"tavlon-preferences\""},
      {R"({"format": "tavlon-preferences", "entries": {}})",
       "\"version\" is not a positive integer"},
      {R"({"format": "tavlon-preferences", "version": 2, "entries": {}})",
       "format version 2 is newer than this build reads (1)"},
      {R"({"format": "tavlon-preferences", "version": 1, "entries": []})",
       "\"entries\" is not an object"},
      {file(R"("Coins": {"int": "five"})"),
       "entry \"Coins\": expected \"int\" to be an integer from -2147483648 to 2147483647"},
      {file(R"("Coins": {"int": 2147483648})"),
       "entry \"Coins\": expected \"int\" to be an integer"},
      {file(R"("Coins": {"int": 1.5})"), "entry \"Coins\": expected \"int\" to be an integer"},
      {file(R"("v": {"float": 1e39})"), "entry \"v\": expected \"float\" to be a number within"},
      {file(R"("v": {"float": "0.5"})"), "entry \"v\": expected \"float\" to be a number"},
      {file(R"("v": {"floatBits": "0x3f80"})"), "entry \"v\": expected \"floatBits\" to be a text"},
      {file(R"("v": {"floatBits": "0x3f80000g"})"), "entry \"v\": expected \"floatBits\""},
      {file(R"("consent": {"text": 1})"), "entry \"consent\": expected \"text\" to be a string"},
      {file(R"("x": {"bool": true})"), "entry \"x\": expected an object with one member"},
      {file(R"("x": {"int": 1, "text": "1"})"), "entry \"x\": expected an object with one member"},
      {file(R"("x\n\"y": 3)"), "entry \"x\\n\\\"y\": expected an object with one member"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(ParsePreferences(c.bytes, error)) << c.bytes;
    EXPECT_EQ(error.substr(0, c.error.size()), c.error) << c.bytes << "\n  gave: " << error;
  }
}

} // namespace
} // namespace engine

/*
 * Checks how one event record becomes one line of JSON. FormatEventLine puts time, session and
 * sequence number first, then the fields of the record's kind in a fixed order, and ends with a
 * newline. Most tests parse the line back with a separate JSON library, so they check what a
 * reader would get. Numbers must survive exactly and text must never break the line.
 */
#include "services/analytics/event_line.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

namespace services {
namespace {

using nlohmann::json;

// Comparing bits is stricter than ==, which takes -0.0 and 0.0 as equal.
std::uint64_t Bits(double value) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

TEST(EventLine, WritesEachKindWithItsFieldsInOrder) {
  struct Case {
    EventRecord record;
    std::string fields;
  };
  // An absent design value leaves the key out, while 0.0f writes it as 0.0. The float 0.1f must
  // appear as 0.1, not as the longer digits it gets when widened to double.
  const Case cases[] = {
      {ProgressionEvent{ProgressionStatus::Complete, "Tavlon", "Episode1", "Level3", 0},
       R"("kind":"progression","status":"Complete","p1":"Tavlon","p2":"Episode1",)"
       R"("p3":"Level3","score":0)"},
      {DesignEvent{"Gameplay:No_Internt_Popup", std::nullopt},
       R"("kind":"design","id":"Gameplay:No_Internt_Popup")"},
      {DesignEvent{"Gameplay:Episode1:Level3", 0.0f},
       R"("kind":"design","id":"Gameplay:Episode1:Level3","value":0.0)"},
      {DesignEvent{"Gameplay:Tuning", 0.1f},
       R"("kind":"design","id":"Gameplay:Tuning","value":0.1)"},
      {AdEvent{AdAction::RewardReceived, AdType::RewardedVideo, "applovin", "rad_RewardRecieved"},
       R"("kind":"ad","action":"RewardReceived","type":"RewardedVideo","network":"applovin",)"
       R"("placement":"rad_RewardRecieved")"},
      {MeasurementEvent{"Level_3_Started", {}},
       R"("kind":"measurement","name":"Level_3_Started","params":[])"},
      {MeasurementEvent{"ad_impression", {{"ad_platform", "AppLovin"}, {"value", 0.25}}},
       R"("kind":"measurement","name":"ad_impression","params":[["ad_platform","AppLovin"],)"
       R"(["value",0.25]])"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatEventLine(c.record, 1766451234.5, "00112233aabbccdd", 42),
              R"({"t":1766451234.5,"session":"00112233aabbccdd","seq":42,)" + c.fields + "}\n");
  }
}

TEST(EventLine, DoublesReadBackBitForBit) {
  // The hard cases: 0.1 + 0.2 needs 17 digits, a bare -0 would be read as integer 0 and lose its
  // sign, and the last value is 2^64, one past the largest 64-bit integer.
  const double values[] = {0.00123456789,
                           0.1 + 0.2,
                           1.0 / 3.0,
                           1e-300,
                           std::numeric_limits<double>::denorm_min(),
                           std::numeric_limits<double>::max(),
                           -0.0,
                           123456789.0,
                           1e20,
                           18446744073709551616.0};
  for (double value : values) {
    // The value is passed both as a parameter and as the time, so both places are checked.
    const std::string line =
        FormatEventLine(MeasurementEvent{"ad_impression", {{"value", value}}}, value, "s", 1);
    const json event = json::parse(line);
    const double read = event["params"][0][1].get<double>();
    EXPECT_EQ(Bits(read), Bits(value)) << line;
    EXPECT_EQ(Bits(event["t"].get<double>()), Bits(value)) << line;
  }
}

TEST(EventLine, NumbersJsonCannotHoldAreWrittenAsNull) {
  // JSON has no NaN or infinity; null keeps the line parseable and the parameter in its place.
  const std::string line =
      FormatEventLine(MeasurementEvent{"ad_impression",
                                       {{"value", std::numeric_limits<double>::quiet_NaN()},
                                        {"value", std::numeric_limits<double>::infinity()}}},
                      0, "s", 1);
  const json event = json::parse(line);
  EXPECT_TRUE(event["params"][0][1].is_null()) << line;
  EXPECT_TRUE(event["params"][1][1].is_null()) << line;
}

TEST(EventLine, AnyTextStaysOneLineOfValidJson) {
  struct Case {
    std::string given;
    std::string read;
  };
  // Each invalid byte becomes its own U+FFFD (ef bf bd), so the cut two-byte tail gives two and
  // the encoded surrogate three. The last case passes its length, as the text would otherwise end
  // at the NUL.
  const Case cases[] = {
      {"quote \" and backslash \\", "quote \" and backslash \\"},
      {"line\nbreak\r\ttab\x01\x1f", "line\nbreak\r\ttab\x01\x1f"},
      {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb2", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb2"},
      {"bad \xff byte", "bad \xef\xbf\xbd byte"},
      {"cut \xe2\x82", "cut \xef\xbf\xbd\xef\xbf\xbd"},
      {"overlong \xc0\xaf", "overlong \xef\xbf\xbd\xef\xbf\xbd"},
      {"surrogate \xed\xa0\x80", "surrogate \xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
      {std::string("nul\0inside", 10), std::string("nul\0inside", 10)},
  };
  for (const Case& c : cases) {
    const std::string line = FormatEventLine(DesignEvent{c.given, {}}, 0, "s", 1);
    // The first newline must also be the last character.
    ASSERT_EQ(line.find('\n'), line.size() - 1) << line;
    // With exceptions off, a bad line gives a discarded value, and the failure can print it.
    const json event = json::parse(line, nullptr, false);
    ASSERT_FALSE(event.is_discarded()) << line;
    EXPECT_EQ(event["id"].get<std::string>(), c.read) << line;
  }
}

} // namespace
} // namespace services

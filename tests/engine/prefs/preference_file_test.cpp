/*
 * Checks the conversion between preference entries and the bytes of a file, entirely in memory.
 * Entries are serialized and parsed back to show that nothing is lost, and hand-made texts show
 * how the parser sorts its input: Read, Invalid or Newer for the file as a whole, and a dropped
 * list for single bad entries inside a readable file. The last test covers the separate question
 * of whether some bytes belong to the app at all, which must have an answer even when they do not
 * parse.
 */
#include "engine/prefs/preference_file.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>

#include <nlohmann/json.hpp>

namespace engine {
namespace {

using Outcome = ParsedPreferences::Outcome;

// The format name an app hands the file's reader and writer.
constexpr const char* kFormat = "tavlon-preferences";

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. After a failure
// the caller still gets whatever was parsed, so it should check the size before it looks up keys.
PreferenceEntries RoundTrip(const PreferenceEntries& entries) {
  const ParsedPreferences parsed =
      ParsePreferences(SerializePreferences(entries, kFormat), kFormat);
  EXPECT_EQ(parsed.outcome, Outcome::Read) << parsed.error;
  EXPECT_TRUE(parsed.dropped.empty());
  return parsed.entries;
}

// The argument is pasted in unchecked as the members of "entries", without the outer braces, so a
// test can put broken values there while the header stays valid.
std::string FileWithEntries(const std::string& entries) {
  return R"({"format": "tavlon-preferences", "version": 1, "entries": {)" + entries + "}}";
}

TEST(PreferenceFile, RoundTripsEveryFloatBitExactly) {
  // JSON numbers cannot express infinity or NaN, and a careless writer loses the sign of -0.0, so
  // these need care beyond printing digits. The last value is a negative NaN with its quiet bit
  // clear, a pattern that arithmetic could alter.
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
  // The fixed seed gives the same 2000 patterns on each run, so a failure can be repeated. Whole
  // 32-bit patterns are drawn, not values from a range, so tiny numbers and NaNs can turn up as
  // well.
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
    // Plain equality would be wrong both ways: NaN never equals itself, and -0.0 equals 0.0
    // although the bits differ.
    EXPECT_EQ(FloatToBits(std::get<float>(back.at(key))), FloatToBits(floats[i])) << key;
  }
}

TEST(PreferenceFile, RoundTripsIntegersAndAnyUtf8Text) {
  // The string under "nul" is given its length of 3, because building it from the bare literal
  // would stop at the zero byte and test only "a".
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
  // Three values that could all be written as 1. Each entry in the file names its type, so the
  // parser need not guess it from the look of the value.
  const PreferenceEntries entries = {{"i", std::int32_t{1}}, {"f", 1.0f}, {"t", std::string("1")}};
  const PreferenceEntries back = RoundTrip(entries);
  EXPECT_TRUE(std::holds_alternative<std::int32_t>(back.at("i")));
  EXPECT_TRUE(std::holds_alternative<float>(back.at("f")));
  EXPECT_TRUE(std::holds_alternative<std::string>(back.at("t")));
}

TEST(PreferenceFile, ReadsAHandWrittenFile) {
  // Someone editing by hand may write a float as a decimal number or as its bits. 0x3f800000 has
  // sign 0, exponent 127 and an empty fraction, which is 1.0.
  const ParsedPreferences parsed = ParsePreferences(R"({"format": "tavlon-preferences",
      "version": 1, "entries": {"Coins": {"int": 5}, "_MUSIC": {"float": 0.2},
      "consent": {"text": "agreed"}, "bits": {"floatBits": "0x3f800000"}}})",
                                                    kFormat);
  ASSERT_EQ(parsed.outcome, Outcome::Read) << parsed.error;
  const PreferenceEntries& entries = parsed.entries;
  EXPECT_EQ(std::get<std::int32_t>(entries.at("Coins")), 5);
  EXPECT_EQ(std::get<float>(entries.at("_MUSIC")), 0.2f);
  EXPECT_EQ(std::get<std::string>(entries.at("consent")), "agreed");
  EXPECT_EQ(std::get<float>(entries.at("bits")), 1.0f);
}

TEST(PreferenceFile, RefusesAFileItCannotReadSayingWhatAndWhere) {
  struct Case {
    std::string bytes;
    Outcome outcome;
    std::string error;
  };
  // The last case has the largest unsigned 64-bit number as its version and a malformed "entries",
  // yet the outcome is Newer. So the version is judged before the entries, whose shape a later
  // format may change, and a huge number must not wrap round to something small or negative.
  const Case cases[] = {
      {"", Outcome::Invalid, "the file is empty"},
      {"garbage", Outcome::Invalid, "not valid JSON: parse error at line 1, column 1"},
      {R"({"format": "tavlon-preferences", "version": 1, "entries": {"Coins": {"int": 5)",
       Outcome::Invalid, "not valid JSON: parse error"},
      {"[1, 2]", Outcome::Invalid, "expected a JSON object at the top level"},
      {R"({"version": 1, "entries": {}})", Outcome::Invalid,
       "\"format\" is not \"tavlon-preferences\""},
      {R"({"format": "tavlon-preferences", "entries": {}})", Outcome::Invalid,
       "\"version\" is not a positive integer"},
      {R"({"format": "tavlon-preferences", "version": 0, "entries": {}})", Outcome::Invalid,
       "\"version\" is not a positive integer"},
      {R"({"format": "tavlon-preferences", "version": 1, "entries": []})", Outcome::Invalid,
       "\"entries\" is not an object"},
      {R"({"format": "tavlon-preferences", "version": 2, "entries": {}})", Outcome::Newer,
       "format version 2 is newer than this build reads (1)"},
      {R"({"format": "tavlon-preferences", "version": 18446744073709551615, "entries": []})",
       Outcome::Newer, "format version 18446744073709551615 is newer"},
  };
  for (const Case& c : cases) {
    const ParsedPreferences parsed = ParsePreferences(c.bytes, kFormat);
    EXPECT_EQ(parsed.outcome, c.outcome) << c.bytes;
    // Only the start of the message is compared, so the cases need not repeat the details that
    // follow it. A message shorter than expected still fails.
    EXPECT_EQ(parsed.error.substr(0, c.error.size()), c.error)
        << c.bytes << "\n  gave: " << parsed.error;
  }
}

TEST(PreferenceFile, DropsOnlyTheBadEntriesKeepingEachAsWritten) {
  struct Case {
    std::string entry;
    std::string error;
  };
  // Several cases sit just past a limit: 2147483648 is one more than the largest 32-bit integer,
  // 1e39 exceeds the largest float of about 3.4e38, "0x3f80" has too few digits, and "0x3f80000g"
  // has the right length but a last character that is not hexadecimal. An entry with two members
  // is dropped because nothing says which type is meant.
  const Case cases[] = {
      {R"({"int": "five"})", "expected \"int\" to be an integer from -2147483648 to 2147483647"},
      {R"({"int": 2147483648})", "expected \"int\" to be an integer"},
      {R"({"int": 1.5})", "expected \"int\" to be an integer"},
      {R"({"float": 1e39})", "expected \"float\" to be a number within"},
      {R"({"float": "0.5"})", "expected \"float\" to be a number"},
      {R"({"floatBits": "0x3f80"})", "expected \"floatBits\" to be a text"},
      {R"({"floatBits": "0x3f80000g"})", "expected \"floatBits\""},
      {R"({"text": 1})", "expected \"text\" to be a string"},
      {R"({"bool": true})", "expected an object with one member"},
      {R"({"int": 1, "text": "1"})", "expected an object with one member"},
      {"3", "expected an object with one member"},
  };
  for (const Case& c : cases) {
    // The bad entry stands between two good ones, so the test also fails if the parser stops at
    // the first error. Its key contains an escaped line break and quote, and must be reported
    // unescaped.
    const ParsedPreferences parsed =
        ParsePreferences(FileWithEntries(R"("Coins": {"int": 150}, "bad\n\"key": )" + c.entry +
                                         R"(, "consent": {"text": "agreed"})"),
                         kFormat);
    ASSERT_EQ(parsed.outcome, Outcome::Read) << c.entry << ": " << parsed.error;
    EXPECT_EQ(parsed.entries,
              (PreferenceEntries{{"Coins", std::int32_t{150}}, {"consent", std::string("agreed")}}))
        << c.entry;
    ASSERT_EQ(parsed.dropped.size(), 1u) << c.entry;
    EXPECT_EQ(parsed.dropped[0].key, "bad\n\"key");
    EXPECT_EQ(parsed.dropped[0].reason.substr(0, c.error.size()), c.error)
        << c.entry << "\n  gave: " << parsed.dropped[0].reason;
    // Both sides are parsed before comparing, because the dropped text is stored without the
    // spaces of the original.
    EXPECT_EQ(nlohmann::json::parse(parsed.dropped[0].json), nlohmann::json::parse(c.entry));
  }
}

TEST(PreferenceFile, TheSideFileOfDroppedEntriesHoldsThemAsTheyWere) {
  const ParsedPreferences parsed = ParsePreferences(
      FileWithEntries(R"("a": {"int": "x"}, "b": {"future": [1, {"c": 2}]})"), kFormat);
  ASSERT_EQ(parsed.dropped.size(), 2u);
  // Entries that could not be understood are written back under their keys, so the side file is a
  // readable file whose entries all fail again. Reading it gives Read, no entries and the same two
  // dropped, and a build that does know the types could take them from there.
  const ParsedPreferences side =
      ParsePreferences(SerializeDroppedPreferences(parsed.dropped, kFormat), kFormat);
  ASSERT_EQ(side.outcome, Outcome::Read) << side.error;
  EXPECT_TRUE(side.entries.empty());
  ASSERT_EQ(side.dropped.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(side.dropped[i].key, parsed.dropped[i].key);
    EXPECT_EQ(side.dropped[i].json, parsed.dropped[i].json);
  }
}

// Deep nesting once crashed every start: the header was copied recursively.
TEST(PreferenceFile, DeepNestingIsRefusedWithoutRecursion) {
  // The two objects around the brackets are levels 1 and 2, so the first bracket is level 3 and
  // the fifteenth is level 17, the first one too many. The text before the brackets is 58
  // characters long, which puts that bracket at column 58 + 15 = 73. The column is the same for
  // all three depths because parsing stops right there, however much follows.
  for (const std::size_t depth : {std::size_t{17}, std::size_t{10'000}, std::size_t{150'000}}) {
    const std::string bytes = R"({"format":"tavlon-preferences","version":1,"entries":{"a":)" +
                              std::string(depth, '[') + std::string(depth, ']') + "}}";
    const ParsedPreferences parsed = ParsePreferences(bytes, kFormat);
    EXPECT_EQ(parsed.outcome, Outcome::Invalid) << depth;
    EXPECT_NE(parsed.error.find("nested more than 16 deep"), std::string::npos) << parsed.error;
    EXPECT_NE(parsed.error.find("line 1, column 73"), std::string::npos) << parsed.error;
  }
}

TEST(PreferenceFile, AFileAboveTheSizeLimitIsRefused) {
  // The text value alone is as long as the limit, so the header and braces around it push the
  // whole over. Apart from its size the file is valid, which leaves the limit as the only reason
  // to refuse it.
  const std::string bytes =
      FileWithEntries(R"("t": {"text": ")" + std::string(kMaxPreferenceFileBytes, 'x') + "\"}");
  const ParsedPreferences parsed = ParsePreferences(bytes, kFormat);
  EXPECT_EQ(parsed.outcome, Outcome::Invalid);
  EXPECT_NE(parsed.error.find("more than the 4194304"), std::string::npos) << parsed.error;
}

} // namespace
} // namespace engine

namespace engine {
namespace {

// What tells a file of the app's, even a damaged one, from another program's at the same path.
TEST(PreferenceFile, AFileOfOursIsToldByItsFormatNameEvenWhenDamaged) {
  const std::string saved = SerializePreferences({{"Coins", std::int32_t{5}}}, kFormat);
  EXPECT_EQ(saved.rfind("{\n  \"format\": \"tavlon-preferences\",", 0), 0u)
      << "the format comes first, so even a file cut short names it: " << saved;
  struct Case {
    std::string bytes;
    bool ours;
  };
  // The format member with its comma ends at byte 35, so a cut at 40 still names the app. A file
  // of zeros counts as ours only if it is zeros throughout: one x after 511 of them is enough to
  // make it foreign. The store moves aside damaged files that pass this check and leaves the
  // others untouched, so a wrong true here would rename another program's file.
  const Case cases[] = {
      {saved, true},
      {saved.substr(0, 40), true},
      {"", true},                     // what a crash leaves of a file never written
      {std::string(512, '\0'), true}, // blocks a crash left unwritten
      {"x\n", false},
      {R"({"format": "other-preferences"})", false},
      {"tavlon-preferences", false}, // the name, but not as the file writes it
      {std::string(511, '\0') + "x", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsPreferenceFileOf(c.bytes, kFormat), c.ours) << c.bytes;
  // The same bytes under another app's name are not ours, so the answer depends on the name passed
  // in and not on the general shape of the file.
  EXPECT_FALSE(IsPreferenceFileOf(saved, "another-app-preferences"));
}

} // namespace
} // namespace engine

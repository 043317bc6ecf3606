/*
 * Checks how the service settings come together: built-in defaults, then a JSON settings file,
 * then environment variables, each overriding the one before entry by entry. The environment is
 * passed in as an argument, so a test states exactly which variables exist. A bad value does not
 * stop the loading; it adds a message to a list and the entry keeps what it had. Many tests are
 * tables that pair an input with the start of its message, and several make sure that a message
 * does not give away a key or ad unit id.
 */
#include "services/service_settings.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "services/ads/ad_mediation.hpp"
#include "tests/services/analytics/test_support.hpp"

namespace {

using services::LoadServiceSettings;
using services::testing::Env;
using services::testing::TempFolder;
using services::testing::WriteAll;

// Has the 86 characters that the key check asks for, so it passes as a key.
const std::string kKey = std::string(86, 'k');

TEST(ServiceSettings, DefaultsArePlaceholdersOfTheRightShape) {
  const services::ServiceSettings s;
  EXPECT_TRUE(services::IsValidSdkKey(s.sdkKey));
  EXPECT_TRUE(services::IsValidAdUnitId(s.rewardedAdUnitId));
  EXPECT_TRUE(services::IsValidAdUnitId(s.interstitialAdUnitId));
  // The shape checks would accept the same id twice, so the difference is asked for separately.
  EXPECT_NE(s.rewardedAdUnitId, s.interstitialAdUnitId);
  EXPECT_EQ(s.adNetwork.loadLatencySeconds, 1.5);
  EXPECT_EQ(s.adNetwork.fillRate, 1.0);
  EXPECT_FALSE(s.eventsInMemoryOnly);
}

TEST(ServiceSettings, TheEnvironmentSetsEveryEntry) {
  // Hex digits of either case pass and come back as written, so BB stays BB. TAVLON_ADS_FAIL takes
  // a list, and its one value here sets two flags.
  const auto loaded = LoadServiceSettings(Env({
      {"TAVLON_ADS_SDK_KEY", kKey},
      {"TAVLON_ADS_REWARDED_AD_UNIT_ID", "00000000000000aa"},
      {"TAVLON_ADS_INTERSTITIAL_AD_UNIT_ID", "00000000000000BB"},
      {"TAVLON_ADS_LOAD_LATENCY", "0.25"},
      {"TAVLON_ADS_FILL_RATE", "0.5"},
      {"TAVLON_ADS_FAIL", "load,display"},
      {"TAVLON_ADS_TEST_MODE", "on"},
      {"TAVLON_ADS_SEED", "42"},
      {"TAVLON_EVENT_LOG", "/tmp/tavlon-x/events.jsonl"},
  }));
  // The text after << is evaluated only when the assertion fails, so front() is not called on an
  // empty list.
  ASSERT_TRUE(loaded.errors.empty()) << loaded.errors.front();
  const services::ServiceSettings& s = loaded.settings;
  EXPECT_EQ(s.sdkKey, kKey);
  EXPECT_EQ(s.rewardedAdUnitId, "00000000000000aa");
  EXPECT_EQ(s.interstitialAdUnitId, "00000000000000BB");
  EXPECT_EQ(s.adNetwork.loadLatencySeconds, 0.25);
  EXPECT_EQ(s.adNetwork.fillRate, 0.5);
  EXPECT_TRUE(s.adNetwork.failLoads);
  EXPECT_TRUE(s.adNetwork.failDisplays);
  EXPECT_TRUE(s.adNetwork.testMode);
  EXPECT_EQ(s.adNetwork.seed, 42u);
  EXPECT_EQ(s.eventLogPath, "/tmp/tavlon-x/events.jsonl");
  EXPECT_FALSE(s.eventsInMemoryOnly);
  EXPECT_FALSE(loaded.file) << "no settings file without a data folder";
}

TEST(ServiceSettings, BadEnvironmentValuesAreNamedAndKeepTheirDefaults) {
  // `expected` is only the start of the message; the rest may change without breaking the test.
  struct Case {
    const char* variable;
    std::string value;
    const char* expected;
  };
  // Some of these nearly pass. The id ending in g has the right length but g is no hex digit, 1e9
  // is a number but too many seconds, and nan compares false with both ends of the range, so a
  // check that only looks for values below 0 or above 1 would let it through.
  const Case cases[] = {
      {"TAVLON_ADS_SDK_KEY", "short", "TAVLON_ADS_SDK_KEY: expected 86 letters"},
      {"TAVLON_ADS_REWARDED_AD_UNIT_ID", "xyz", "TAVLON_ADS_REWARDED_AD_UNIT_ID: expected 16"},
      {"TAVLON_ADS_INTERSTITIAL_AD_UNIT_ID", "0123456789abcdeg",
       "TAVLON_ADS_INTERSTITIAL_AD_UNIT_ID: expected 16"},
      {"TAVLON_ADS_LOAD_LATENCY", "soon", "TAVLON_ADS_LOAD_LATENCY: expected seconds"},
      {"TAVLON_ADS_LOAD_LATENCY", "-1", "TAVLON_ADS_LOAD_LATENCY: expected seconds"},
      {"TAVLON_ADS_LOAD_LATENCY", "1e9", "TAVLON_ADS_LOAD_LATENCY: expected seconds"},
      {"TAVLON_ADS_FILL_RATE", "1.5", "TAVLON_ADS_FILL_RATE: expected a number from 0 to 1"},
      {"TAVLON_ADS_FILL_RATE", "nan", "TAVLON_ADS_FILL_RATE: expected a number from 0 to 1"},
      {"TAVLON_ADS_FAIL", "everything", "TAVLON_ADS_FAIL: expected none, load"},
      {"TAVLON_ADS_TEST_MODE", "maybe", "TAVLON_ADS_TEST_MODE: expected on or off"},
      {"TAVLON_ADS_SEED", "-3", "TAVLON_ADS_SEED: expected a whole number"},
      {"TAVLON_EVENT_LOG", "relative/events.jsonl", "TAVLON_EVENT_LOG: expected an absolute"},
  };
  const services::ServiceSettings defaults;
  for (const Case& c : cases) {
    // Each case loads with a single variable set, so the one error can only come from that
    // variable.
    const auto loaded = LoadServiceSettings(Env({{c.variable, c.value}}));
    ASSERT_EQ(loaded.errors.size(), 1u) << c.variable << "=" << c.value;
    // rfind with position 0 can match only at the very start, which makes this a test for a
    // prefix.
    EXPECT_EQ(loaded.errors[0].rfind(c.expected, 0), 0u) << loaded.errors[0];
    EXPECT_EQ(loaded.settings.sdkKey, defaults.sdkKey);
    EXPECT_EQ(loaded.settings.adNetwork.fillRate, defaults.adNetwork.fillRate);
    EXPECT_EQ(loaded.settings.adNetwork.loadLatencySeconds, defaults.adNetwork.loadLatencySeconds);
  }
}

TEST(ServiceSettings, ErrorsNeverRepeatASecret) {
  // Both values just miss: 85 characters instead of 86, and 16 characters of which the last is no
  // hex digit. Each one therefore leads to a message, which may name the variable but not show the
  // value.
  const std::string almostKey(85, 'q');
  const std::string almostUnit = "0123456789abcdeZ";
  const auto loaded = LoadServiceSettings(
      Env({{"TAVLON_ADS_SDK_KEY", almostKey}, {"TAVLON_ADS_REWARDED_AD_UNIT_ID", almostUnit}}));
  ASSERT_EQ(loaded.errors.size(), 2u);
  for (const std::string& e : loaded.errors) {
    EXPECT_EQ(e.find(almostKey), std::string::npos) << e;
    EXPECT_EQ(e.find(almostUnit), std::string::npos) << e;
  }
}

TEST(ServiceSettings, MemoryKeepsEventsOffTheDisk) {
  // This word is taken before the check for an absolute path, which would refuse it.
  const auto loaded = LoadServiceSettings(Env({{"TAVLON_EVENT_LOG", "memory"}}));
  EXPECT_TRUE(loaded.errors.empty());
  EXPECT_TRUE(loaded.settings.eventsInMemoryOnly);
  // HOME would give a default path, but keeping events in memory comes before it.
  EXPECT_FALSE(services::EventLogPathOf(loaded.settings, Env({{"HOME", "/home/me"}})));
}

TEST(ServiceSettings, TheEventLogDefaultsToTheUsersDataFolder) {
  const services::ServiceSettings s;
  EXPECT_EQ(services::EventLogPathOf(s, Env({{"XDG_DATA_HOME", "/data"}})),
            std::filesystem::path("/data/tavlon/events.jsonl"));
  // With neither variable set there is no folder to fall back on, and so no path.
  EXPECT_FALSE(services::EventLogPathOf(s, Env({})));
}

TEST(ServiceSettings, TheSettingsFileIsReadAndTheEnvironmentOverridesIt) {
  TempFolder folder;
  const auto file = folder.path / "services.json";
  // A raw string ends at a parenthesis followed by a quote. The JSON quotes around the key
  // therefore sit inside the pieces on either side of it, and the joined text reads as one object.
  WriteAll(file, R"({"ads": {"sdkKey": ")" + kKey + R"(", "rewardedAdUnitId": "1111111111111111",
                    "fillRate": 0.25, "failDisplays": true, "seed": 9,
                    "loadLatencySeconds": 3},
                    "eventLog": "memory"})");
  // The file says 0.25 and the variable 0.75. Only that entry is replaced, and the others keep
  // their values from the file.
  const auto loaded = LoadServiceSettings(
      Env({{"TAVLON_SETTINGS", file.string()}, {"TAVLON_ADS_FILL_RATE", "0.75"}}));
  ASSERT_TRUE(loaded.errors.empty()) << loaded.errors.front();
  EXPECT_EQ(loaded.file, file);
  EXPECT_EQ(loaded.settings.sdkKey, kKey);
  EXPECT_EQ(loaded.settings.rewardedAdUnitId, "1111111111111111");
  EXPECT_EQ(loaded.settings.adNetwork.fillRate, 0.75) << "the environment comes last";
  EXPECT_TRUE(loaded.settings.adNetwork.failDisplays);
  EXPECT_EQ(loaded.settings.adNetwork.seed, 9u);
  EXPECT_EQ(loaded.settings.adNetwork.loadLatencySeconds, 3.0);
  EXPECT_TRUE(loaded.settings.eventsInMemoryOnly);
}

TEST(ServiceSettings, TheDefaultSettingsFileSitsInTheDataFolderAndMayBeMissing) {
  TempFolder folder;
  // TAVLON_SETTINGS is not set here, so the file is looked for at its default place,
  // tavlon/services.json in the data folder. The same environment serves both loads, and only the
  // disk changes between them.
  const auto env = Env({{"XDG_DATA_HOME", folder.path.string()}});
  EXPECT_TRUE(LoadServiceSettings(env).errors.empty()) << "no file is fine";

  std::filesystem::create_directories(folder.path / "tavlon");
  WriteAll(folder.path / "tavlon" / "services.json", R"({"ads": {"testMode": true}})");
  const auto loaded = LoadServiceSettings(env);
  EXPECT_TRUE(loaded.errors.empty());
  EXPECT_TRUE(loaded.settings.adNetwork.testMode);
}

TEST(ServiceSettings, BadSettingsFilesNameTheFileAndTheEntry) {
  struct Case {
    const char* text;
    const char* expected; // after "<file>: "
  };
  // Column 26 in the first case is the brace right after the comma, where another name was due.
  // The entry "fillrate" shows that names are matched with their case, and "0.5" in quotes that a
  // text is not turned into a number.
  const Case cases[] = {
      {R"({"ads": {"fillRate": 0.5,})", "not valid JSON: parse error at line 1, column 26"},
      {R"([1, 2])", "expected an object, got array"},
      {R"({"ads": 3})", "ads: expected an object, got number"},
      {R"({"adz": {}})", "adz: unknown entry (known: ads, eventLog)"},
      {R"({"ads": {"fillrate": 0.5}})", "ads.fillrate: unknown entry"},
      {R"({"ads": {"fillRate": "0.5"}})", "ads.fillRate: expected a number, got string"},
      {R"({"ads": {"fillRate": 2}})", "ads.fillRate: expected a number from 0 to 1"},
      {R"({"ads": {"testMode": "yes"}})", "ads.testMode: expected true or false, got string"},
      {R"({"ads": {"seed": -1}})", "ads.seed: expected a whole number of 0 or more"},
      {R"({"ads": {"sdkKey": "abc"}})", "ads.sdkKey: expected 86 letters"},
      {R"({"eventLog": "events.jsonl"})", "eventLog: expected an absolute path"},
  };
  for (const Case& c : cases) {
    services::ServiceSettings s;
    std::vector<std::string> errors;
    // The text is handed over directly, and the path serves as the name that the messages begin
    // with. Settings and errors start out fresh for each case, so nothing carries over from the
    // one before.
    services::ApplySettingsFile(c.text, "/etc/x.json", s, errors);
    ASSERT_EQ(errors.size(), 1u) << c.text;
    EXPECT_EQ(errors[0].rfind(std::string("/etc/x.json: ") + c.expected, 0), 0u) << errors[0];
  }
}

// The JSON reader's own message quoted the text it had just read: a syntax error next to the
// SDK key put the key in the error.
TEST(ServiceSettings, ASyntaxErrorGivesThePlaceNeverTheText) {
  const std::string key(86, 'K');
  const std::string texts[] = {
      R"({"ads": {"sdkKey": ")" + key + R"(" "fillRate": 1}})", // a comma missing
      R"({"ads": {"sdkKey": ")" + key + "\n\"}}",               // a line end in the text
      R"({"ads": {"sdkKey": )" + key + "}}",                    // the quotes missing
      R"({"ads": {"sdkKey": ")" + key,                          // the file cut short
  };
  for (const std::string& text : texts) {
    services::ServiceSettings s;
    std::vector<std::string> errors;
    services::ApplySettingsFile(text, "/etc/x.json", s, errors);
    ASSERT_EQ(errors.size(), 1u) << text;
    // Looking for four letters in a row instead of the whole key also catches a message that
    // quotes just a part of it.
    EXPECT_EQ(errors[0].find("KKKK"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("not valid JSON: parse error at line "), std::string::npos)
        << errors[0];
  }
}

TEST(ServiceSettings, AnUnknownEntryIsNamedWithoutItsControlCharacters) {
  services::ServiceSettings s;
  std::vector<std::string> errors;
  // The escapes stay as typed in the raw string, and the JSON reader turns them into real control
  // characters. Printed as they are, they could make a terminal change its title or clear its
  // screen.
  services::ApplySettingsFile(R"({"a\u001b]0;owned\u0007": 1, "ads": {"b\u001b[2J": 1}})",
                              "/etc/x.json", s, errors);
  ASSERT_EQ(errors.size(), 2u);
  for (const std::string& e : errors)
    EXPECT_EQ(e.find('\x1b'), std::string::npos) << e;
  // The message has to show the control characters as escapes again, so the name can still be
  // recognised.
  EXPECT_NE(errors[0].find(R"(a\u001b]0;owned\u0007: unknown entry)"), std::string::npos)
      << errors[0];
  EXPECT_NE(errors[1].find(R"(ads.b\u001b[2J: unknown entry)"), std::string::npos) << errors[1];
}

// An SDK key pasted where a member's name goes was once echoed whole in the "unknown entry"
// message; any name longer than a short word is shown by its first characters and its length.
TEST(ServiceSettings, AnUnknownNameIsShownCutNeverWhole) {
  // 3 + 83 = 86 characters, the length of a real key. The six that are shown, Zq7KKK, hold just
  // three Ks, so the search for four below finds nothing unless more of the name slips out.
  const std::string key = "Zq7" + std::string(83, 'K');
  const std::string unit = "feedbeefcafe0123";
  const std::string text =
      "{\"ads\": {\"" + key + "\": 1, \"" + unit + "\": 2}, \"" + key + "\": 3, \"fillrate\": 4}";
  services::ServiceSettings s;
  std::vector<std::string> errors;
  services::ApplySettingsFile(text, "/etc/x.json", s, errors);
  // Capitals sort before small letters, so the outer Zq7 name comes first, then the two inside
  // ads, again with Zq7 ahead of feedbe, and fillrate last.
  ASSERT_EQ(errors.size(), 4u);
  for (const std::string& e : errors) {
    EXPECT_EQ(e.find("KKKK"), std::string::npos) << e;
    EXPECT_EQ(e.find(unit), std::string::npos) << e;
  }
  // In the order of the names, as the file's reader keeps them.
  EXPECT_EQ(errors[0].rfind("/etc/x.json: Zq7KKK... (a name of 86 characters): unknown entry", 0),
            0u)
      << errors[0];
  EXPECT_EQ(
      errors[1].rfind("/etc/x.json: ads.Zq7KKK... (a name of 86 characters): unknown entry", 0), 0u)
      << errors[1];
  EXPECT_EQ(
      errors[2].rfind("/etc/x.json: ads.feedbe... (a name of 16 characters): unknown entry", 0), 0u)
      << errors[2];
  // A short name, as a typo of an entry's name is, is shown whole.
  EXPECT_EQ(errors[3].rfind("/etc/x.json: fillrate: unknown entry", 0), 0u) << errors[3];
}

TEST(ServiceSettings, DeepNestingIsRefusedAtOnce) {
  services::ServiceSettings s;
  std::vector<std::string> errors;
  // The brackets are balanced, so the depth alone is at fault. A reader that calls itself for each
  // level could run out of stack on 100,000 of them, so the limit has to apply while reading.
  services::ApplySettingsFile("{\"ads\": " + std::string(100'000, '[') + std::string(100'000, ']') +
                                  "}",
                              "/etc/x.json", s, errors);
  // There is no second message about ads being an array instead of an object, so a refused file is
  // not looked at any further.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("nested more than 16 deep"), std::string::npos) << errors[0];
}

// The default file may be absent without a word, but a path given in TAVLON_SETTINGS was asked
// for. The message begins with the variable, which is where the wrong path has to be corrected.
TEST(ServiceSettings, ANamedSettingsFileThatIsMissingIsAnError) {
  TempFolder folder;
  const auto loaded =
      LoadServiceSettings(Env({{"TAVLON_SETTINGS", (folder.path / "nope.json").string()}}));
  ASSERT_EQ(loaded.errors.size(), 1u);
  EXPECT_EQ(loaded.errors[0].rfind("TAVLON_SETTINGS: no settings file at", 0), 0u)
      << loaded.errors[0];
}

} // namespace

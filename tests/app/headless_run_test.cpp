/*
 * Plays the game without a window through RunHeadlessAutoplay and checks the transcript on out,
 * the messages on err and the preferences file. Every run starts from the same options, with a
 * fixed seed and preferences in a temporary folder, so results repeat and no real save is touched.
 * The tests cover the JSON form, the readable form and a start without content.
 */
#include "app/headless_run.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>
#include <string>
#include <vector>

#include "tests/engine/prefs/temp_folder.hpp"
#include "tests/support/test_assets.hpp"

namespace {

// A final newline adds no extra entry: "a\nb\n" gives two lines. A blank line in the middle is
// kept as an empty string, so the JSON test would reject it. Empty text gives an empty vector, so
// check for that before calling back().
std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  return lines;
}

app::AppOptions AutoplayOn(const std::filesystem::path& prefs) {
  app::AppOptions options;
  options.headless = true;
  options.autoplay = true;
  options.seed = 7;
  options.prefs = prefs;
  options.assets = testing_support::kAssetsDir;
  return options;
}

TEST(HeadlessRun, WithJsonEveryLineOfTheTranscriptIsAJsonObjectAndTheLastIsTheWallet) {
  engine::TempFolder folder;
  app::AppOptions options = AutoplayOn(folder.path() / "preferences.json");
  options.json = true;
  std::ostringstream out, err;
  ASSERT_EQ(app::RunHeadlessAutoplay(options, out, err), 0) << err.str();

  const std::string text = out.str();
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.back(), '\n');
  const std::vector<std::string> lines = LinesOf(text);
  for (const std::string& line : lines) {
    // With exceptions off, a bad line parses to a discarded value, which is not an object, so the
    // failure can print the line instead of ending in a parse exception.
    const auto parsed = nlohmann::json::parse(line, nullptr, /*allow_exceptions=*/false);
    ASSERT_TRUE(parsed.is_object()) << "not a JSON object: " << line;
  }
  const auto wallet = nlohmann::json::parse(lines.back());
  EXPECT_EQ(wallet["kind"], "wallet");
  EXPECT_EQ(wallet["level"], 5);
  EXPECT_GT(wallet["coins"].get<int>(), 0);
  // The summary for people stays one line on stderr.
  EXPECT_EQ(LinesOf(err.str()).size(), 1u) << err.str();
}

TEST(HeadlessRun, TheReadableTranscriptEndsWithTheWalletLineAndANewline) {
  engine::TempFolder folder;
  std::ostringstream out, err;
  ASSERT_EQ(app::RunHeadlessAutoplay(AutoplayOn(folder.path() / "preferences.json"), out, err), 0)
      << err.str();
  const std::string text = out.str();
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.back(), '\n');
  // rfind with position 0 can match only at the start, so a result of 0 means the line begins with
  // "coins=".
  EXPECT_EQ(LinesOf(text).back().rfind("coins=", 0), 0u) << LinesOf(text).back();
}

TEST(HeadlessRun, AnEmptyContentFolderStopsWithOneLineNamingItAndLeavesTheSaveAlone) {
  engine::TempFolder folder;
  const auto prefs = folder.path() / "preferences.json";
  const std::string saved =
      R"({"format":"tavlon-preferences","version":1,"entries":{"Coins":{"int":700}}})";
  engine::WriteText(prefs, saved);
  std::filesystem::create_directory(folder.path() / "empty");

  app::AppOptions options = AutoplayOn(prefs);
  options.assets = folder.path() / "empty";
  std::ostringstream out, err;
  EXPECT_EQ(app::RunHeadlessAutoplay(options, out, err), 1);
  EXPECT_NE(err.str().find((folder.path() / "empty").string()), std::string::npos) << err.str();
  EXPECT_EQ(LinesOf(err.str()).size(), 1u) << err.str();
  EXPECT_EQ(out.str(), "");
  // The comparison is of the whole text, so even rewriting the same 700 coins with other spacing
  // would fail.
  EXPECT_EQ(engine::ReadText(prefs), saved);
}

} // namespace

// Every command's messages about what it was given (an argument, a path, a file's contents)
// print it by the one rule for text from outside: a hostile argument or file cannot steer the
// terminal the message lands on.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_options.hpp"
#include "app/events_command.hpp"
#include "app/headless_run.hpp"
#include "app/icons_command.hpp"
#include "app/screenshot_command.hpp"
#include "app/simulate_command.hpp"
#include "tests/engine/prefs/temp_folder.hpp"
#include "tests/support/printable_check.hpp"
#include "tests/support/test_assets.hpp"

namespace {

namespace fs = std::filesystem;
using testing_support::IsPrintable;
using testing_support::kControlCharacters;

struct Outcome {
  int code = 0;
  std::string out;
  std::string err;
};

// A file that cannot be opened reads as an empty string.
std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces what the file held, and closes it by the end of the statement, so a command run next
// reads the whole text.
void Write(const fs::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

// Puts the program's name first, as main would receive it. The pointers are gathered only after
// that insertion, which may move the strings. An accepted command line gives "(accepted)", which
// holds no escaped text and so fails the test that looks for it.
std::string OptionsMessage(std::vector<std::string> args) {
  args.insert(args.begin(), "tavlon");
  std::vector<const char*> argv;
  for (const std::string& a : args)
    argv.push_back(a.c_str());
  const auto parsed = app::ParseAppOptions(static_cast<int>(argv.size()), argv.data());
  const auto* error = std::get_if<app::OptionsError>(&parsed);
  return error ? error->message : "(accepted)";
}

// Same steps as OptionsMessage for the screenshot parser, which reports its errors in the same
// type.
std::string ScreenshotMessage(std::vector<std::string> args) {
  args.insert(args.begin(), "tavlon");
  std::vector<const char*> argv;
  for (const std::string& a : args)
    argv.push_back(a.c_str());
  const auto parsed = app::ParseScreenshotOptions(static_cast<int>(argv.size()), argv.data());
  const auto* error = std::get_if<app::OptionsError>(&parsed);
  return error ? error->message : "(accepted)";
}

// Calls a command that takes its arguments as views and prints to two streams. The views point
// into args, which has to outlive the run; the Outcome holds copies.
template <typename Run> Outcome Command(const std::vector<std::string>& args, Run run) {
  std::vector<std::string_view> views(args.begin(), args.end());
  std::ostringstream out, err;
  Outcome r;
  r.code = run(views, out, err);
  r.out = out.str();
  r.err = err.str();
  return r;
}

// The control characters a JSON file can hold (its strings are UTF-8).
std::string Utf8Controls() {
  // Cuts the shared text before its 0xff byte, which never occurs in UTF-8 and would make dump()
  // throw when the shard is written.
  return kControlCharacters.substr(0, kControlCharacters.find('\xff'));
}

Outcome Simulate(const std::vector<std::string>& args) {
  return Command(
      args, [](auto& a, auto& out, auto& err) { return app::RunSimulateCommand(a, out, err); });
}

TEST(PrintedText, ArgumentsAndPathsInEveryCommandsMessagesAreEscaped) {
  // The same hostile text goes to each command in the table, once as a bare argument, once as an
  // option's value, once as part of a path.
  const std::string& bad = kControlCharacters;
  engine::TempFolder folder;
  struct Case {
    const char* printer;
    std::string printed;
  };
  const Outcome events = Command({bad}, [](auto& a, auto& out, auto& err) {
    // The lookup passed in answers nothing for whatever name it is asked, so no setting of the
    // machine changes the message.
    return app::RunEventsCommand(
        a, [](const char*) { return std::nullopt; }, out, err);
  });
  const Outcome icons =
      Command({(folder.path() / bad).string()},
              [](auto& a, auto& out, auto& err) { return app::RunIconsCommand(a, out, err); });
  std::ostringstream out, err;
  app::AppOptions missingFolder;
  missingFolder.headless = missingFolder.autoplay = true;
  // The hostile text is the name of a folder that was never made, so the run has to fail and name
  // the path.
  missingFolder.prefs = folder.path() / bad / "preferences.json";
  missingFolder.assets = testing_support::kAssetsDir;
  const int prefsCode = app::RunHeadlessAutoplay(missingFolder, out, err);
  const Case cases[] = {
      {"tavlon: unknown argument", OptionsMessage({bad})},
      {"tavlon --seed", OptionsMessage({"--headless", "--autoplay", "--seed", bad})},
      {"tavlon --safe-area", OptionsMessage({"--safe-area", bad})},
      {"tavlon --screenshot --size", ScreenshotMessage({"--screenshot", "a.png", "--size", bad})},
      {"tavlon --screenshot: unknown argument",
       ScreenshotMessage({"--screenshot", "a.png", bad, "1"})},
      {"tavlon simulate: unknown argument", Simulate({bad}).err},
      {"tavlon simulate --seeds", Simulate({"--seeds", "9-" + bad}).err},
      {"tavlon simulate --merge of a file that is not there", Simulate({"--merge", bad}).err},
      {"tavlon events: unknown argument", events.err},
      {"tavlon icons: a folder that is not there", icons.err},
      {"tavlon --prefs in a folder that is not there", err.str()},
  };
  EXPECT_EQ(prefsCode, 1);
  for (const Case& c : cases) {
    // Alone, this would also pass for a message that left the text out; the search after it rules
    // that out.
    EXPECT_TRUE(IsPrintable(c.printed)) << c.printer;
    // The text is named, escaped, not dropped.
    EXPECT_NE(c.printed.find("\\u001b"), std::string::npos) << c.printer << ": " << c.printed;
  }
}

// A shard's file is text from outside: its policy's player, its failures and its content's
// fingerprint were once printed as the file held them.
TEST(PrintedText, TheMergePrintsWhatItsFilesSayEscaped) {
  engine::TempFolder folder;
  // A real one-seed run supplies the shard, so everything except the fields changed below is what
  // the simulator itself writes.
  const Outcome part = Simulate(
      {"--assets", testing_support::kAssetsDir, "--seeds", "1-1", "--threads", "1", "--json"});
  ASSERT_EQ(part.code, 0) << part.err;
  nlohmann::json shard = nlohmann::json::parse(part.out);
  const fs::path file = folder.path() / "shard.json";

  // The nested braces build an array holding one object, with the keys seed and why.
  shard["failures"] = {{{"seed", 7}, {"why", Utf8Controls()}}};
  // In the file the control characters below 0x20 stand as JSON escapes; they become real control
  // characters again when the merge parses it, which is when printing them would do harm.
  Write(file, shard.dump());
  const Outcome table = Simulate({"--merge", file.string()});
  // Failures recorded in a shard are something to report, not an error of the merge, so the code
  // stays 0.
  EXPECT_EQ(table.code, 0) << table.err;
  EXPECT_TRUE(IsPrintable(table.out));
  // The doubled backslash means the output holds the six plain characters of the escape, not the
  // control character.
  EXPECT_NE(table.out.find("seed 7: \\u001b]0;owned"), std::string::npos) << table.out;
  const Outcome json = Simulate({"--merge", file.string(), "--json"});
  EXPECT_TRUE(IsPrintable(json.out));

  // Here the hostile value makes the merge fail, so it is the error message that has to be
  // printable and still name the field.
  shard["policy"]["player"] = Utf8Controls();
  Write(file, shard.dump());
  const Outcome player = Simulate({"--merge", file.string()});
  EXPECT_EQ(player.code, 1);
  EXPECT_TRUE(IsPrintable(player.err));
  EXPECT_NE(player.err.find("policy.player"), std::string::npos) << player.err;

  // Starts again from the untouched output, dropping the failures and the player set above.
  shard = nlohmann::json::parse(part.out);
  const fs::path other = folder.path() / "other.json";
  // Seed 5 instead of 1 keeps the two files from claiming the same seed, which leaves the content
  // as the difference under test.
  shard["seeds"] = {{5, 5}};
  shard["content"] = Utf8Controls();
  Write(other, shard.dump());
  Write(file, part.out);
  const Outcome content = Simulate({"--merge", file.string(), other.string()});
  EXPECT_EQ(content.code, 1);
  EXPECT_TRUE(IsPrintable(content.err));
}

// The readable transcript once printed a clue of levels.json as the file held it.
TEST(PrintedText, TheTranscriptPrintsTheContentsTextsEscaped) {
  engine::TempFolder folder;
  const fs::path assets = folder.path() / "assets";
  fs::create_directories(assets);
  // The tuning is copied as it is; only the levels are altered, so the game still plays normally.
  fs::copy_file(fs::path(testing_support::kAssetsDir) / "tuning.json", assets / "tuning.json");
  std::string levels = Read(fs::path(testing_support::kAssetsDir) / "levels.json");
  const std::string clue = "\"The key is 6 tiles ahead. Tap the dice again!\"";
  const size_t at = levels.find(clue);
  // If the clue is ever reworded in levels.json, the test stops here instead of running without
  // the hostile text. The search includes the quotes, so a whole JSON string is replaced.
  ASSERT_NE(at, std::string::npos);
  // A raw string, so the file receives the escapes as written and the JSON parser turns them into
  // ESC, BEL, the one-character control U+009B and DEL.
  levels.replace(at, clue.size(), R"("Look \u001b]0;owned\u0007\u001b[2J\u009b31m\u007f here")");
  Write(assets / "levels.json", levels);
  for (const bool json : {false, true}) {
    app::AppOptions options;
    options.headless = options.autoplay = true;
    options.json = json;
    options.seed = 1;
    // Each form gets its own preference file, so the second run does not start from the progress
    // the first one saved.
    options.prefs = folder.path() / (json ? "json.json" : "readable.json");
    options.assets = assets;
    std::ostringstream out, err;
    ASSERT_EQ(app::RunHeadlessAutoplay(options, out, err), 0) << err.str();
    EXPECT_TRUE(IsPrintable(out.str())) << (json ? "--json" : "readable");
    // One search serves both forms, because JSON writes the ESC character with the same escape as
    // the readable transcript.
    EXPECT_NE(out.str().find("Look \\u001b]0;owned"), std::string::npos) << out.str();
  }
}

} // namespace

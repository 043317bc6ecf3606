/*
 * Checks how the screenshot command line reads --bot: each accepted word selects its player,
 * leaving the option out selects none, and a bad value or a clash with --scene or --level gives an
 * error. Both tests go through Parse, which builds the argument array.
 */
#include "app/screenshot_command.hpp"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

namespace {

// Puts the program name in front, so the tests list only what follows it. The insert may move the
// vector's storage, so size and data are taken after it.
std::variant<app::ScreenshotOptions, app::OptionsError> Parse(std::vector<const char*> args) {
  args.insert(args.begin(), "tavlon");
  return app::ParseScreenshotOptions(static_cast<int>(args.size()), args.data());
}

TEST(ScreenshotOptions, TheBotPlaysFromTheStartAsAskedFor) {
  struct Case {
    const char* bot;
    app::ScreenshotOptions::Bot expected;
  };
  for (const Case& c : {Case{"polite", app::ScreenshotOptions::Bot::Polite},
                        Case{"no-help", app::ScreenshotOptions::Bot::NoHelp},
                        Case{"chaos", app::ScreenshotOptions::Bot::Chaos}}) {
    const auto parsed = Parse({"--screenshot", "a.png", "--after", "34.4", "--bot", c.bot});
    ASSERT_TRUE(std::holds_alternative<app::ScreenshotOptions>(parsed)) << c.bot;
    EXPECT_EQ(std::get<app::ScreenshotOptions>(parsed).bot, c.expected) << c.bot;
  }
  // Without --bot the command still parses, and the picture is of a game with no bot.
  const auto plain = Parse({"--screenshot", "a.png", "--after", "1"});
  ASSERT_TRUE(std::holds_alternative<app::ScreenshotOptions>(plain));
  EXPECT_EQ(std::get<app::ScreenshotOptions>(plain).bot, app::ScreenshotOptions::Bot::None);
}

TEST(ScreenshotOptions, ABotThatCannotDoWhatIsAskedIsAnErrorNamingIt) {
  struct Case {
    std::vector<const char*> args;
    const char* says;
  };
  // An unknown word and a missing word get different messages. The clash is tried with --bot
  // before and after the other option, so order must not matter.
  const std::vector<Case> cases = {
      {{"--screenshot", "a.png", "--after", "1", "--bot", "greedy"}, "--bot takes polite"},
      {{"--screenshot", "a.png", "--after", "1", "--bot"}, "--bot needs polite"},
      {{"--screenshot", "a.png", "--after", "1", "--bot", "polite", "--scene", "GamePlay"},
       "takes no --scene or --level"},
      {{"--screenshot", "a.png", "--after", "1", "--level", "2", "--bot", "chaos"},
       "takes no --scene or --level"},
  };
  for (const Case& c : cases) {
    const auto parsed = Parse(c.args);
    ASSERT_TRUE(std::holds_alternative<app::OptionsError>(parsed)) << c.says;
    EXPECT_NE(std::get<app::OptionsError>(parsed).message.find(c.says), std::string::npos)
        << std::get<app::OptionsError>(parsed).message;
  }
}

} // namespace

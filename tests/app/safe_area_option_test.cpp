/*
 * Exercises the reading of four screen insets from text and the check that they leave enough of
 * the screen free, first by direct calls and then through the two command-line parsers that use
 * them. The parsers return a variant of a value or an error, so each test asserts which one is
 * held before std::get, which throws on the wrong one. The fit check needs a screen size as well,
 * and an empty result from it means the insets fit.
 */
#include "app/safe_area_option.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app_options.hpp"
#include "app/screenshot_command.hpp"

namespace {

using app::ParseSafeArea;
using app::SafeAreaError;

TEST(SafeAreaOption, FourInsetsInTheOrderLeftTopRightBottom) {
  auto parsed = ParseSafeArea("0,96,12,48");
  ASSERT_TRUE(std::holds_alternative<engine::ScreenInsets>(parsed))
      << std::get<SafeAreaError>(parsed).message;
  EXPECT_EQ(std::get<engine::ScreenInsets>(parsed), (engine::ScreenInsets{0, 96, 12, 48}));
}

TEST(SafeAreaOption, BadInputIsAnErrorThatSaysWhatIsWrong) {
  struct Case {
    const char* text;
    const char* saying; // a part of the message
  };
  // Two kinds of failure are told apart: -20 and 9000 are whole numbers outside the range, so the
  // message names the side, while 99999999999 exceeds a 32-bit integer and is reported like text
  // that is no number.
  const Case cases[] = {
      {"", "four whole numbers"},
      {"1,2,3", "not \"1,2,3\""},
      {"1,2,3,4,5", "not \"1,2,3,4,5\""},
      {"1,,3,4", "not \"1,,3,4\""},
      {"a,2,3,4", "LEFT,TOP,RIGHT,BOTTOM"},
      {"1.5,2,3,4", "whole numbers"},
      {" 1,2,3,4", "whole numbers"},
      {"0,-20,0,0", "the top inset -20 is not from 0"},
      {"0,0,0,9000", "the bottom inset 9000"},
      {"0,0,99999999999,0", "four whole numbers"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto parsed = ParseSafeArea(c.text);
    ASSERT_TRUE(std::holds_alternative<SafeAreaError>(parsed));
    const std::string& message = std::get<SafeAreaError>(parsed).message;
    EXPECT_NE(message.find("--safe-area"), std::string::npos) << message;
    EXPECT_NE(message.find(c.saying), std::string::npos) << message;
  }
}

TEST(SafeAreaOption, InsetsThatTakeHalfASideAreRefusedForThatSide) {
  EXPECT_FALSE(app::CheckSafeAreaFits({0, 140, 0, 60}, 1440, 3120));
  // The limit is inclusive: 270 + 270 = 540 of 1080 passes, while 300 + 300 = 600 below does not.
  EXPECT_FALSE(app::CheckSafeAreaFits({270, 0, 270, 0}, 1080, 1920)) << "exactly half";
  const auto wide = app::CheckSafeAreaFits({300, 0, 300, 0}, 1080, 1920);
  ASSERT_TRUE(wide);
  EXPECT_NE(wide->message.find("1080-pixel width"), std::string::npos) << wide->message;
  // 900 + 100 = 1000 passes half of 1920, which is 960; the width has no insets, so only the
  // height can be named.
  const auto tall = app::CheckSafeAreaFits({0, 900, 0, 100}, 1080, 1920);
  ASSERT_TRUE(tall);
  EXPECT_NE(tall->message.find("height"), std::string::npos) << tall->message;
}

// Both command lines take the option and pass it on; a bad value stops them naming it.
TEST(SafeAreaOption, TheGameAndTheScreenshotCommandTakeIt) {
  const char* game[] = {"tavlon", "--headless", "--autoplay", "--safe-area", "10,20,30,40"};
  auto options = app::ParseAppOptions(5, game);
  ASSERT_TRUE(std::holds_alternative<app::AppOptions>(options));
  EXPECT_EQ(std::get<app::AppOptions>(options).safeArea, (engine::ScreenInsets{10, 20, 30, 40}));

  const char* shot[] = {"tavlon", "--screenshot", "x.png",       "--after",  "1",
                        "--size", "200x400",      "--safe-area", "0,30,0,10"};
  auto screenshot = app::ParseScreenshotOptions(9, shot);
  ASSERT_TRUE(std::holds_alternative<app::ScreenshotOptions>(screenshot));
  EXPECT_EQ(std::get<app::ScreenshotOptions>(screenshot).safeArea,
            (engine::ScreenInsets{0, 30, 0, 10}));

  const char* missing[] = {"tavlon", "--safe-area"};
  auto none = app::ParseAppOptions(2, missing);
  ASSERT_TRUE(std::holds_alternative<app::OptionsError>(none));
  EXPECT_NE(std::get<app::OptionsError>(none).message.find("--safe-area needs"), std::string::npos);

  // 150 + 60 = 210 is more than half of 400, so these values parse but are refused against the
  // height given by --size.
  const char* tooBig[] = {"tavlon", "--screenshot", "x.png",       "--after",   "1",
                          "--size", "200x400",      "--safe-area", "0,150,0,60"};
  auto refused = app::ParseScreenshotOptions(9, tooBig);
  ASSERT_TRUE(std::holds_alternative<app::OptionsError>(refused));
  EXPECT_NE(std::get<app::OptionsError>(refused).message.find("400-pixel height"),
            std::string::npos)
      << std::get<app::OptionsError>(refused).message;
}

} // namespace

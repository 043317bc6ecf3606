// Rich text of interface texts (engine/ui/ui_elements.hpp: ParseRichText, StripRichText).
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/ui/ui_elements.hpp"

namespace {

using engine::vec4;

// What a parsed run should look like. A table row may stop early because the later members have
// defaults: {"Level 3", true} is bold, not struck and has no colour.
struct Run {
  std::string text;
  bool bold = false;
  bool strike = false;
  const char* color = nullptr; // "#RRGGBB", or none
};

// Index 0 is the '#', so the hex pairs start at 1, 3 and 5: "#00FF7F" gives 0, 1 and 127 / 255 =
// 0.498, with alpha 1. Only for well-formed input, since std::stoi throws on a pair without a hex
// digit.
vec4 Hex(const char* hex) {
  auto byte = [&](int i) {
    return static_cast<float>(std::stoi(std::string(hex + i, 2), nullptr, 16));
  };
  return vec4(byte(1) / 255.0f, byte(3) / 255.0f, byte(5) / 255.0f, 1.0f);
}

struct Case {
  const char* label;
  const char* markup;
  std::vector<Run> runs;
};

// gtest finds this by argument-dependent lookup and prints the label of a failing case instead of
// the raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.label;
}

class RichText : public testing::TestWithParam<Case> {};

TEST_P(RichText, ParsesIntoStyledRuns) {
  const Case& c = GetParam();
  const std::vector<engine::TextRun> runs = engine::ParseRichText(c.markup);
  // An ASSERT, because the loop reads both vectors with the same index.
  ASSERT_EQ(runs.size(), c.runs.size());
  for (size_t i = 0; i < runs.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "run " << i);
    EXPECT_EQ(runs[i].text, c.runs[i].text);
    EXPECT_EQ(runs[i].bold, c.runs[i].bold);
    EXPECT_EQ(runs[i].strike, c.runs[i].strike);
    EXPECT_EQ(runs[i].hasColor, c.runs[i].color != nullptr);
    if (c.runs[i].color) {
      const vec4 want = Hex(c.runs[i].color);
      // The tolerance allows for other float arithmetic than Hex uses; one step in 255 is about
      // 0.004 and still fails.
      for (int k = 0; k < 4; ++k)
        EXPECT_NEAR(runs[i].color[k], want[k], 1e-6f);
    }
  }
}

// Markup that is not understood comes back as literal text in one run, whereas stray closers
// vanish. The labels become parts of test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Markup, RichText,
    testing::Values(Case{"struck_in_red",
                         "<s color=#FF0000>Locate the Exit Tile</s>",
                         {{"Locate the Exit Tile", false, true, "#FF0000"}}},
                    Case{"plain", "Roll the dice", {{"Roll the dice"}}}, Case{"empty", "", {}},
                    Case{"bold_then_plain", "<b>Level 3</b> done", {{"Level 3", true}, {" done"}}},
                    Case{"colour_lower_case_hex",
                         "<color=#00ff7f>go</color>!",
                         {{"go", false, false, "#00FF7F"}, {"!"}}},
                    Case{"strike_inherits_colour",
                         "<color=#0000FF>a<s>b</s>c</color>",
                         {{"a", false, false, "#0000FF"},
                          {"b", false, true, "#0000FF"},
                          {"c", false, false, "#0000FF"}}},
                    Case{"coloured_strike_inside_bold",
                         "<b>x<s color=#112233>y</s>z</b>",
                         {{"x", true}, {"y", true, true, "#112233"}, {"z", true}}},
                    Case{
                        "two_hints",
                        "<s color=#FF0000>one</s>\n<s color=#FF0000>two</s>",
                        {{"one", false, true, "#FF0000"}, {"\n"}, {"two", false, true, "#FF0000"}}},
                    Case{"unknown_tag_is_text", "a<i>b", {{"a<i>b"}}},
                    Case{"bad_colour_is_text", "<color=#GG0000>x", {{"<color=#GG0000>x"}}},
                    Case{"short_colour_is_text", "<color=#F00>x", {{"<color=#F00>x"}}},
                    Case{"unclosed_bracket_is_text", "3 <4", {{"3 <4"}}},
                    Case{"stray_closers_are_harmless", "</b></s>a<b>b</b>", {{"a"}, {"b", true}}},
                    Case{"unclosed_bold_runs_to_the_end", "<b>all", {{"all", true}}}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.label); });

TEST(RichText, StripLeavesOnlyTheText) {
  EXPECT_EQ(engine::StripRichText("<s color=#FF0000>Locate the Exit Tile</s>"),
            "Locate the Exit Tile");
  EXPECT_EQ(engine::StripRichText("<b>3</b> of <color=#FFD700>5</color> stars"), "3 of 5 stars");
  // Stripping has to agree with the parser on what counts as a tag: <i> is text to both.
  EXPECT_EQ(engine::StripRichText("a<i>b"), "a<i>b");
}

} // namespace

#include "platform/gl/text_layout.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "platform/gl/ui_renderer.hpp"

namespace {

using engine::vec2;
using platform::gl::FontFace;
using platform::gl::LaidQuad;
using platform::gl::PixelAtlas;
using platform::gl::TextBlock;
using platform::gl::TextLayouter;
using platform::gl::TextStyle;

// The interface's two faces, baked once for the whole program.
struct Fonts {
  PixelAtlas atlas{2048, 2048};
  FontFace regular;
  FontFace bold;
  std::string error;
  bool ready = false;
  Fonts() {
    const platform::gl::FontPaths paths;
    const auto cps = platform::gl::InterfaceCodepoints();
    ready = regular.Load(paths.regular, error) && regular.Bake(atlas, cps, 48.0f, error) &&
            bold.Load(paths.bold, error) && bold.Bake(atlas, cps, 48.0f, error);
  }
};

class TextLayoutTest : public testing::Test {
protected:
  static Fonts& fonts() {
    static Fonts f;
    return f;
  }
  void SetUp() override {
    if (!fonts().ready)
      GTEST_SKIP() << "DejaVu fonts missing: " << fonts().error;
    layouter = std::make_unique<TextLayouter>(fonts().regular, fonts().bold);
  }
  TextBlock LayOut(const std::string& text, vec2 box, float size = 48.0f,
                   engine::TextAlign align = engine::TextAlign::Center, bool rich = true) {
    TextBlock block;
    layouter->LayOut(text, TextStyle{size, box, align, rich}, block);
    return block;
  }
  static float Left(const TextBlock& b) {
    float x = 1e9f;
    for (const LaidQuad& q : b.glyphs)
      x = std::min(x, q.min.x);
    return x;
  }
  static float Right(const TextBlock& b) {
    float x = -1e9f;
    for (const LaidQuad& q : b.glyphs)
      x = std::max(x, q.max.x);
    return x;
  }
  std::unique_ptr<TextLayouter> layouter;
};

TEST_F(TextLayoutTest, ShortTextKeepsItsSizeOnOneCentredLine) {
  const TextBlock b = LayOut("Play", {600, 200});
  EXPECT_EQ(b.lineCount, 1);
  EXPECT_FLOAT_EQ(b.fontSize, 48.0f);
  ASSERT_EQ(b.glyphs.size(), 4u);
  EXPECT_NEAR(Left(b), -Right(b), 8.0f) << "centred around the box's middle";
}

TEST_F(TextLayoutTest, LongTextWrapsAtSpacesWithinTheBoxWidth) {
  const std::string text = "The key is six tiles ahead. Tap the dice again!";
  const TextBlock b = LayOut(text, {400, 400});
  EXPECT_GT(b.lineCount, 1);
  EXPECT_FLOAT_EQ(b.fontSize, 48.0f) << "wrapping alone made it fit";
  EXPECT_LE(b.extent.x, 400.0f);
  EXPECT_LE(b.extent.y, 400.0f * 1.02f);
}

TEST_F(TextLayoutTest, TextTooBigForItsBoxShrinksUntilItFits) {
  const struct {
    const char* text;
    vec2 box;
  } cases[] = {
      {"Terms of Service", {200, 60}},                                // too tall once wrapped
      {"Extraordinarily", {150, 200}},                                // one word wider than the box
      {"Before you play\nread this\nand this\nand this", {800, 120}}, // too many lines
  };
  for (const auto& c : cases) {
    const TextBlock b = LayOut(c.text, c.box, 72.0f);
    EXPECT_LT(b.fontSize, 72.0f) << c.text;
    EXPECT_LE(b.extent.x, c.box.x) << c.text;
    EXPECT_LE(b.extent.y, c.box.y * 1.02f) << c.text;
  }
}

TEST_F(TextLayoutTest, AWordWiderThanTheBoxShrinksInsteadOfBreaking) {
  const TextBlock b = LayOut("Extraordinarily", {150, 300}, 72.0f);
  EXPECT_EQ(b.lineCount, 1);
}

TEST_F(TextLayoutTest, NewlinesStartLines) {
  EXPECT_EQ(LayOut("Find the Exit Key\nLocate the Exit Tile", {900, 300}, 40.0f).lineCount, 2);
}

TEST_F(TextLayoutTest, AlignmentPlacesLinesAtTheBoxEdges) {
  const TextBlock left = LayOut("Coins", {500, 100}, 40.0f, engine::TextAlign::Left);
  const TextBlock right = LayOut("Coins", {500, 100}, 40.0f, engine::TextAlign::Right);
  EXPECT_NEAR(Left(left), -250.0f, 12.0f);
  EXPECT_NEAR(Right(right), 250.0f, 12.0f);
}

TEST_F(TextLayoutTest, RichTextColoursAndStrikesItsRuns) {
  const TextBlock b = LayOut("Find <s>the key</s> <color=#FF0000>now</color>", {900, 200}, 40.0f);
  ASSERT_EQ(b.rules.size(), 1u) << "one strike-through line";
  const LaidQuad& rule = b.rules[0];
  // "Find " and "the key" come first: the rule starts after "Find" and ends before "now".
  int red = 0;
  float redLeft = 1e9f;
  for (const LaidQuad& g : b.glyphs) {
    if (g.ownColor) {
      ++red;
      EXPECT_EQ(g.color, engine::vec4(1, 0, 0, 1));
      redLeft = std::min(redLeft, g.min.x);
    }
  }
  EXPECT_EQ(red, 3) << "the three letters of 'now'";
  EXPECT_LT(rule.max.x, redLeft);
  EXPECT_GT(rule.min.x, Left(b) + 40.0f);
  EXPECT_FALSE(rule.ownColor) << "a plain <s> strikes in the label's colour";
}

TEST_F(TextLayoutTest, BoldRunsUseTheBoldFace) {
  const TextBlock plain = LayOut("B", {200, 200});
  const TextBlock bold = LayOut("<b>B</b>", {200, 200});
  ASSERT_EQ(plain.glyphs.size(), 1u);
  ASSERT_EQ(bold.glyphs.size(), 1u);
  EXPECT_NE(plain.glyphs[0].uv, bold.glyphs[0].uv);
}

TEST_F(TextLayoutTest, RichTextOffShowsTheTagsAsText) {
  EXPECT_EQ(LayOut("<b>B</b>", {400, 200}, 40.0f, engine::TextAlign::Center, false).glyphs.size(),
            8u);
}

TEST_F(TextLayoutTest, EmptyTextAndEmptyBoxesLayOutNothing) {
  EXPECT_TRUE(LayOut("", {200, 200}).glyphs.empty());
  EXPECT_TRUE(LayOut("Play", {0, 200}).glyphs.empty());
}

TEST_F(TextLayoutTest, BrokenUtf8ShowsAReplacementInsteadOfFailing) {
  const TextBlock b = LayOut(std::string("A\xC3") + "\xFF" + "B\xE2\x82", {400, 200});
  EXPECT_GE(b.glyphs.size(), 3u);
}

} // namespace

// A kerned pair ("Te": the e tucks under the T's arm) moves the e toward the T; the letters
// after it keep their own spacing, so "Terms" reads with its r clear of the e.
TEST_F(TextLayoutTest, KerningMovesTheSecondGlyphOfAPairAndNotTheOneAfterIt) {
  const float kern = fonts().regular.Kerning('T', 'e');
  if (kern == 0.0f)
    GTEST_SKIP() << "this face has no kerning for T and e";
  const auto left = engine::TextAlign::Left;
  const TextBlock ter = LayOut("Ter", {600, 200}, 48.0f, left);
  const TextBlock er = LayOut("er", {600, 200}, 48.0f, left);
  const TextBlock tx = LayOut("Tx", {600, 200}, 48.0f, left);
  ASSERT_EQ(ter.glyphs.size(), 3u);
  ASSERT_EQ(er.glyphs.size(), 2u);
  ASSERT_EQ(tx.glyphs.size(), 2u);
  EXPECT_NEAR(ter.glyphs[2].min.x - ter.glyphs[1].min.x, er.glyphs[1].min.x - er.glyphs[0].min.x,
              0.01f)
      << "the r keeps its distance from the e";
  // Where the e's pen would stand unkerned: the T's advance, measured off "Tx" (no T-x pair).
  const float penAfterT = tx.glyphs[1].min.x - fonts().regular.Find('x').min.x * 48.0f;
  EXPECT_NEAR(ter.glyphs[1].min.x - fonts().regular.Find('e').min.x * 48.0f,
              penAfterT + kern * 48.0f, 0.01f)
      << "the e moves by the pair's kerning";
}

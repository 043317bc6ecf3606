// A start that draws before its glyphs are baked (the browser's): the faces are read first, the
// interface is drawn without labels, and the bake later adds the glyphs to the atlas beside the
// pictures packed meanwhile; labels are drawn from the next frame on.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/ui_elements.hpp"
#include "platform/gl/gl_renderer.hpp"
#include "platform/gl/interface_glyphs.hpp"
#include "platform/glfw/offscreen_renderer.hpp"

namespace platform::gl {
namespace {

// Both faces are needed, so one missing file is enough to skip the tests on this machine.
bool FontsInstalled() {
  const FontPaths fonts;
  return std::filesystem::exists(fonts.regular) && std::filesystem::exists(fonts.bold);
}

TEST(DeferredGlyphs, TheBakeKeepsThePicturesPackedBeforeIt) {
  if (!FontsInstalled())
    GTEST_SKIP() << "the interface's fonts are not installed";
  engine::Log log;
  log.SetEchoToStderr(false);
  auto glyphs = LoadInterfaceFaces(FontPaths{}, {}, log);
  // At this point the faces are read but no glyph is in the atlas, the state in which a deferred
  // start draws its first frames.
  ASSERT_FALSE(glyphs->ready);
  ASSERT_TRUE(glyphs->regular.loaded());
  ASSERT_TRUE(glyphs->bold.loaded());
  engine::PixelImage picture;
  picture.Clear(16, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      picture.Set(x, y, engine::vec4(0.2f, 0.4f, 0.6f, 1.0f));
  // The picture takes its place before the bake, as one drawn in an early frame would.
  const auto cell = glyphs->atlas.Allocate(16, 16);
  ASSERT_TRUE(cell);
  glyphs->atlas.Copy(*cell, picture);
  const int rowsBefore = glyphs->atlas.usedRows();

  EXPECT_TRUE(BakeInterfaceGlyphs(*glyphs, log));
  EXPECT_TRUE(glyphs->ready);
  // More rows in use shows that the bake did pack glyphs; without this, a bake that did nothing
  // would pass the texel check below.
  EXPECT_GT(glyphs->atlas.usedRows(), rowsBefore);
  const engine::PixelImage& atlas = glyphs->atlas.pixels();
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      // Texels lie row by row with four channels each. In the 16-wide picture, x = 3, y = 2 starts
      // at (2 * 16 + 3) * 4 = 140, and + 2 picks its blue channel at 142. The atlas index is
      // formed the same way, shifted by the cell's corner and using the atlas width.
      const size_t i = (static_cast<size_t>(cell->y + y) * atlas.width + cell->x + x) * 4;
      ASSERT_EQ(atlas.rgba[i + 2], picture.rgba[(static_cast<size_t>(y) * 16 + x) * 4 + 2])
          << "the picture's texel " << x << "," << y << " was overwritten";
    }
  }
}

TEST(DeferredGlyphs, LabelsAreDrawnFromTheFrameAfterTheBake) {
  if (!FontsInstalled())
    GTEST_SKIP() << "the interface's fonts are not installed";
  engine::Engine e;
  e.log.SetEchoToStderr(false);
  // Created before the renderer because Init needs a current GL context; where none can be had,
  // the test is skipped, not failed.
  platform::glfw::OffscreenRenderer offscreen(e.log);
  std::string error;
  if (!offscreen.Create(270, 480, {}, error))
    GTEST_SKIP() << "no GL context here: " << error;
  GlRenderer late(e.log);
  // Init receives faces that were read but not baked, so it has to succeed without any glyphs.
  ASSERT_TRUE(late.Init({}, LoadInterfaceFaces(FontPaths{}, {}, e.log), error)) << error;
  engine::SceneObject& canvas = e.CreateObject("Canvas");
  canvas.AddComponent<engine::RectTransform>();
  canvas.AddComponent<engine::Canvas>();
  engine::SceneObject& label = canvas.CreateChild("Label");
  label.AddComponent<engine::RectTransform>().size = engine::vec2(600, 200);
  label.AddComponent<engine::Text>().SetText("Play");

  offscreen.Render(e); // binds the image and sizes the screen
  late.Render(e);
  EXPECT_EQ(late.lastFrame().interfaceQuads, 0) << "no glyphs yet: the label is left out";
  // The bake alone draws nothing; the same label appears when the next Render builds its quads
  // again.
  late.BakeDeferredGlyphs();
  late.Render(e);
  // The label is the only thing on the canvas, so the count goes from 0 to exactly its four
  // letters.
  EXPECT_EQ(late.lastFrame().interfaceQuads, 4) << "one quad a letter of \"Play\"";
}

// Two lines of capitals and digits beside a tall picture: the picture opens a shelf as high as
// itself, and the bake fills the rest of that shelf with the first glyphs (space to about 'P')
// before starting shelves of its own. Those glyphs must reach the screen too.
void BuildLabelsBesideATallPicture(engine::Engine& e, const engine::Sprite& tall) {
  engine::SceneObject& canvas = e.CreateObject("Canvas");
  canvas.AddComponent<engine::RectTransform>();
  canvas.AddComponent<engine::Canvas>();
  engine::SceneObject& picture = canvas.CreateChild("Picture");
  auto& pictureRect = picture.AddComponent<engine::RectTransform>();
  pictureRect.size = engine::vec2(100, 100);
  pictureRect.offset = engine::vec2(0, 700);
  picture.AddComponent<engine::Image>().sprite = &tall;
  engine::SceneObject& label = canvas.CreateChild("Label");
  label.AddComponent<engine::RectTransform>().size = engine::vec2(1000, 400);
  label.AddComponent<engine::Text>().SetText("ABCDEFGHIJ KLMNOP\n0123456789 .,!?");
}

std::vector<uint8_t> DrawLabels(engine::Engine& e, glfw::OffscreenRenderer& offscreen,
                                GlRenderer& renderer, bool bakeBetween) {
  offscreen.Render(e); // binds the image and sizes the screen
  renderer.Render(e);  // packs the picture
  if (bakeBetween)
    renderer.BakeDeferredGlyphs();
  renderer.Render(e);
  offscreen.Finish();
  std::vector<uint8_t> rgb;
  offscreen.ReadPixels(rgb);
  return rgb;
}

TEST(DeferredGlyphs, GlyphsBakedBesideAPictureReachTheScreen) {
  if (!FontsInstalled())
    GTEST_SKIP() << "the interface's fonts are not installed";
  engine::Engine e;
  e.log.SetEchoToStderr(false);
  glfw::OffscreenRenderer offscreen(e.log);
  std::string error;
  if (!offscreen.Create(270, 480, {}, error))
    GTEST_SKIP() << "no GL context here: " << error;
  const engine::Sprite tall("tall", engine::MakeTexture("tall", engine::TextureWrap::Clamp,
                                                        [](engine::PixelImage& p) {
                                                          p.Clear(8, 200);
                                                          for (int y = 0; y < 200; ++y)
                                                            for (int x = 0; x < 8; ++x)
                                                              p.Set(x, y, engine::vec4(1.0f));
                                                        }));
  BuildLabelsBesideATallPicture(e, tall);

  GlRenderer eager(e.log);
  ASSERT_TRUE(eager.Init({}, MakeInterfaceGlyphs(FontPaths{}, {}, e.log), error)) << error;
  const std::vector<uint8_t> expected = DrawLabels(e, offscreen, eager, false);
  GlRenderer late(e.log);
  ASSERT_TRUE(late.Init({}, LoadInterfaceFaces(FontPaths{}, {}, e.log), error)) << error;
  const std::vector<uint8_t> seen = DrawLabels(e, offscreen, late, true);

  ASSERT_EQ(seen.size(), expected.size());
  size_t ink = 0;
  size_t missing = 0;
  for (size_t i = 0; i < expected.size(); i += 3) {
    const bool inked = expected[i] > 128; // white letters on black
    ink += inked;
    missing += inked && seen[i] < 64;
  }
  ASSERT_GT(ink, 500u) << "the eager renderer drew no labels";
  EXPECT_LT(missing, ink / 50) << missing << " of " << ink
                               << " inked pixels are missing from the labels baked late";
}

} // namespace
} // namespace platform::gl

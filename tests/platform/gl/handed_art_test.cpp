// The renderer draws the pictures and textures it is handed, whatever they are called: a
// sprite's picture, a panel sprite, a sprite whose picture paints nothing, and a material's
// texture. Skipped where no GL context can be made.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/math.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/log/log.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/ui/ui_elements.hpp"
#include "platform/glfw/offscreen_renderer.hpp"
#include "tests/support/game_harness.hpp"

namespace {

using engine::vec2;
using engine::vec3;
using engine::vec4;

// The recipe captures the colour and size by value, so it can still run after this function has
// returned. The colour is given with its alpha already multiplied in.
engine::TexturePtr Solid(const char* name, vec4 premultiplied, int size) {
  return engine::MakeTexture(name, engine::TextureWrap::Clamp,
                             [premultiplied, size](engine::PixelImage& p) {
                               p.Clear(size, size);
                               for (int y = 0; y < size; ++y)
                                 for (int x = 0; x < size; ++x)
                                   p.Set(x, y, premultiplied);
                             });
}

class HandedArtTest : public testing::Test {
protected:
  // Without a context the skip returns before the camera and canvas are made, and the test body
  // does not run, so their null pointers are not used.
  void SetUp() override {
    offscreen = std::make_unique<platform::glfw::OffscreenRenderer>(h.engine().log);
    std::string error;
    if (!offscreen->Create(kWidth, kHeight, {}, error))
      GTEST_SKIP() << "no GL context here: " << error;
    camera = &h.engine().CreateObject("Camera").AddComponent<engine::Camera>();
    camera->clearColor = vec4(0.0f, 0.0f, 0.0f, 1.0f);
    engine::SceneObject& canvas = h.engine().CreateObject("Canvas");
    canvas.AddComponent<engine::RectTransform>();
    canvas.AddComponent<engine::Canvas>();
    // The local reference hides the member of the same name, hence this->.
    this->canvas = &canvas;
  }
  // The sprite is passed by pointer and must live until the last Shoot; the tests keep theirs as
  // locals declared first.
  engine::Image& Element(const char* name, vec2 offset, const engine::Sprite* sprite, vec4 color) {
    engine::SceneObject& o = canvas->CreateChild(name);
    auto& rt = o.AddComponent<engine::RectTransform>();
    rt.size = vec2(240.0f, 240.0f);
    rt.offset = offset;
    auto& image = o.AddComponent<engine::Image>();
    image.sprite = sprite;
    image.color = color;
    return image;
  }
  // The colour at the middle of an element, 0..255.
  vec3 ColourAt(const engine::Image& image) {
    // Reads the last frame shot, so Shoot must come first, and the centre must fall inside the
    // image because nothing checks the range. The screen's y counts up from the bottom: with 480
    // rows, y = 100 is row 379, and at x = 50 the pixel starts at byte (379 * 270 + 50) * 3 =
    // 307140.
    const vec2 c = image.gameObject().GetComponent<engine::RectTransform>()->ScreenCenter();
    const int x = static_cast<int>(c.x);
    const int y = kHeight - 1 - static_cast<int>(c.y); // rows come top first
    const uint8_t* p = &pixels[(static_cast<size_t>(y) * kWidth + x) * 3];
    return vec3(p[0], p[1], p[2]);
  }
  // Steps the engine before drawing, then replaces the pixels that ColourAt reads.
  void Shoot() {
    h.Step();
    offscreen->Render(h.engine());
    offscreen->ReadPixels(pixels);
  }
  static constexpr int kWidth = 270;
  static constexpr int kHeight = 480;
  // Declared before the renderer, which is given this engine's log, so that the renderer is
  // destroyed first.
  testing_support::GameHarness h;
  std::unique_ptr<platform::glfw::OffscreenRenderer> offscreen;
  engine::Camera* camera = nullptr;
  engine::SceneObject* canvas = nullptr;
  std::vector<uint8_t> pixels;
};

TEST_F(HandedArtTest, ASpritesPictureIsDrawnTintedByItsImage) {
  const engine::Sprite green("anything", Solid("green", vec4(0, 1, 0, 1), 16));
  // Elements are 240 wide and their offsets 600 apart, so the two do not overlap and each centre
  // shows one sprite only.
  const engine::Image& plain = Element("Plain", vec2(-300, 400), &green, vec4(1.0f));
  const engine::Image& tinted =
      Element("Tinted", vec2(300, 400), &green, vec4(0.5f, 0.5f, 0.5f, 1));
  Shoot();
  EXPECT_EQ(ColourAt(plain), vec3(0, 255, 0));
  const vec3 half = ColourAt(tinted);
  // Half of 255 is 127.5; the tolerance of 3 leaves room for rounding.
  EXPECT_NEAR(half.g, 128.0f, 3.0f);
  EXPECT_EQ(half.r, 0.0f);
}

TEST_F(HandedArtTest, APanelSpriteIsItsImagesColourAndAnEmptyPictureIsSaidOnce) {
  const engine::Sprite panel("backdrop", nullptr, engine::SpriteShape::Panel);
  // The recipe never calls Clear, so the picture keeps no size. This differs from the panel above,
  // which has no picture at all and is not to be reported.
  const engine::Sprite empty("blank", engine::MakeTexture("blank", engine::TextureWrap::Clamp,
                                                          [](engine::PixelImage&) {}));
  const engine::Image& a = Element("Panel", vec2(-300, 0), &panel, vec4(1, 0, 0, 1));
  const engine::Image& b = Element("Empty", vec2(300, 0), &empty, vec4(0, 0, 1, 1));
  // Two frames are drawn so that the count of 1 below proves the message is not repeated for each
  // frame.
  Shoot();
  Shoot();
  EXPECT_EQ(ColourAt(a), vec3(255, 0, 0));
  EXPECT_EQ(ColourAt(b), vec3(0, 0, 255)) << "drawn as a plain shape in its colour";
  EXPECT_EQ(h.engine().log.Count("renderer: no picture is painted for the name 'blank'; drawn as a "
                                 "plain shape"),
            1);
}

TEST_F(HandedArtTest, AMaterialsTextureMultipliesItsColour) {
  engine::SceneObject& box = h.engine().CreateObject("Box");
  box.localPosition = vec3(0.0f, 0.0f, -3.0f);
  auto& r = box.AddComponent<engine::MeshRenderer>();
  r.mesh = engine::meshes::Box(vec3(2.0f));
  // White times the red texel (1, 0, 0) leaves red alone, so green and blue can only stay low if
  // the texture is applied.
  r.SetSharedMaterial(
      engine::MakeMaterial("box", vec4(1.0f, 1.0f, 1.0f, 1.0f), Solid("red", vec4(1, 0, 0, 1), 4)));
  Shoot();
  // The middle pixel, row 240 and column 135: byte (240 * 270 + 135) * 3 = 194805. Lighting
  // changes how bright the red is, so the checks are bounds and not exact values.
  const uint8_t* p = &pixels[(static_cast<size_t>(kHeight / 2) * kWidth + kWidth / 2) * 3];
  EXPECT_GT(p[0], 60) << "lit red";
  EXPECT_LT(p[1], 40);
  EXPECT_LT(p[2], 40);
}

} // namespace

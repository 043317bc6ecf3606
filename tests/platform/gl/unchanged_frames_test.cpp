// A window's renderer skips a frame that would draw exactly what the last drawn one did: the
// game's time going on alone changes nothing on the screen, while anything that moves, changes
// colour or text, or a new size, or a lost window draws the frame; the skipped frame leaves the
// pixels as they were.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/log/log.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/ui/ui_elements.hpp"
#include "engine/ui/ui_system.hpp"
#include "platform/gl/gl_renderer.hpp"
#include "platform/glfw/offscreen_renderer.hpp"

namespace {

class UnchangedFramesTest : public testing::Test {
protected:
  void SetUp() override {
    e.log.SetEchoToStderr(false);
    std::string error;
    if (!offscreen.Create(120, 200, {}, error))
      GTEST_SKIP() << "no GL context here: " << error;
    offscreen.renderer().DrawOnlyOnChange(true);
    engine::SceneObject& cam = e.CreateObject("Camera");
    cam.AddComponent<engine::Camera>();
    cam.localPosition = engine::vec3(0, 0, 6);
    engine::SceneObject& box = e.CreateObject("Box");
    auto& r = box.AddComponent<engine::MeshRenderer>();
    r.mesh = engine::meshes::Box();
    r.material().color = engine::vec4(0.8f, 0.3f, 0.2f, 1.0f);
    cube = &box;
    engine::SceneObject& canvas = e.CreateObject("Canvas");
    canvas.AddComponent<engine::RectTransform>();
    canvas.AddComponent<engine::Canvas>();
    engine::SceneObject& label = canvas.CreateChild("Label");
    label.AddComponent<engine::RectTransform>().size = engine::vec2(600, 200);
    text = &label.AddComponent<engine::Text>();
    text->SetText("12");
  }
  // One frame of the game and its drawing; whether it was drawn.
  bool Frame() {
    e.Step(1.0 / 45.0);
    offscreen.Render(e);
    return offscreen.renderer().lastFrame().drawn;
  }

  engine::Engine e;
  platform::glfw::OffscreenRenderer offscreen{e.log};
  engine::SceneObject* cube = nullptr;
  engine::Text* text = nullptr;
};

TEST_F(UnchangedFramesTest, AStillSceneIsDrawnOnceWhileItsTimeGoesOn) {
  EXPECT_TRUE(Frame());
  std::vector<uint8_t> first;
  offscreen.ReadPixels(first);
  const double before = e.time.time;
  for (int i = 0; i < 20; ++i)
    EXPECT_FALSE(Frame()) << "frame " << i;
  EXPECT_NEAR(e.time.time - before, 20.0 / 45.0, 1e-9) << "the game's clock runs as ever";
  std::vector<uint8_t> later;
  offscreen.ReadPixels(later);
  EXPECT_EQ(later, first) << "a skipped frame leaves the picture as it was";
}

TEST_F(UnchangedFramesTest, EveryKindOfChangeDrawsTheFrame) {
  struct Change {
    const char* what;
    std::function<void()> make;
  };
  const std::vector<Change> changes = {
      {"an object moves", [&] { cube->localPosition = engine::vec3(0.5f, 0, 0); }},
      {"a colour changes",
       [&] { cube->GetComponent<engine::MeshRenderer>()->material().color.g = 0.5f; }},
      {"a label's text changes", [&] { text->SetText("11"); }},
      {"the camera turns",
       [&] { e.mainCamera()->gameObject().localPosition = engine::vec3(0, 1.0f, 6); }},
      {"an object is switched off", [&] { cube->SetActive(false); }},
      {"the window asks for its contents", [&] { offscreen.renderer().RedrawNextFrame(); }},
      {"the scene scale changes", [&] { offscreen.renderer().SetSceneScale(0.5f); }},
  };
  Frame();
  for (const Change& change : changes) {
    ASSERT_FALSE(Frame()) << "before: " << change.what;
    change.make();
    EXPECT_TRUE(Frame()) << change.what;
  }
}

TEST_F(UnchangedFramesTest, SlowMotionInTheSceneAloneIsDrawnAtTheAmbientRate) {
  Frame();
  int drawn = 0;
  for (int i = 0; i < 45; ++i) { // a second of a backdrop turning slowly
    cube->localRotation =
        glm::angleAxis(glm::radians(0.1f), engine::vec3(0, 1, 0)) * cube->localRotation;
    drawn += Frame() ? 1 : 0;
  }
  EXPECT_GE(drawn, 13);
  EXPECT_LE(drawn, 16) << "15 frames a second, not 45";
  text->SetText("11");
  cube->localRotation =
      glm::angleAxis(glm::radians(0.1f), engine::vec3(0, 1, 0)) * cube->localRotation;
  EXPECT_TRUE(Frame()) << "with the interface changing too, the frame is drawn at once";
  Frame();
  cube->localPosition.x += 0.5f;
  EXPECT_TRUE(Frame()) << "a quick move is drawn at once";
}

TEST_F(UnchangedFramesTest, ANewSizeDrawsTheFrame) {
  Frame();
  ASSERT_FALSE(Frame());
  e.screenWidth = 100; // the window was resized (the image stays bound)
  e.ui.LayoutIfScreenChanged();
  offscreen.renderer().Render(e);
  EXPECT_TRUE(offscreen.renderer().lastFrame().drawn);
  offscreen.renderer().Render(e);
  EXPECT_FALSE(offscreen.renderer().lastFrame().drawn);
}

TEST_F(UnchangedFramesTest, RenderersThatAreNotToldDrawEveryFrame) {
  offscreen.renderer().DrawOnlyOnChange(false);
  for (int i = 0; i < 3; ++i)
    EXPECT_TRUE(Frame()) << "screenshots and tests draw each frame they ask for";
}

} // namespace

// The live window's scene resolution: it stays at 1 while frames keep up, steps down while the
// typical frame is over budget and not for one slow frame, holds still in between, climbs back
// once frames are well inside the budget, and waits longer after a climb that did not hold.
#include "platform/gl/resolution_scale.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/log/log.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "platform/gl/gl_renderer.hpp"
#include "platform/glfw/offscreen_renderer.hpp"

namespace platform::gl {
namespace {

constexpr double kBudget = 1.0 / 45.0;

// Feeds `frames` frames of `seconds` each; returns how often the scale changed.
int Feed(ResolutionScale& s, int frames, double seconds) {
  int changes = 0;
  for (int i = 0; i < frames; ++i)
    changes += s.AddFrame(seconds, kBudget) ? 1 : 0;
  return changes;
}

TEST(ResolutionScale, StaysWholeWhileFramesKeepUp) {
  ResolutionScale s;
  EXPECT_EQ(Feed(s, 5000, kBudget * 0.9), 0);
  EXPECT_EQ(s.scale(), 1.0f);
}

TEST(ResolutionScale, OneSlowFrameAmongFastOnesChangesNothing) {
  ResolutionScale s;
  for (int i = 0; i < 200; ++i) {
    EXPECT_FALSE(s.AddFrame(i % 20 == 0 ? 0.3 : kBudget * 0.5, kBudget)) << i;
    EXPECT_FALSE(s.AddFrame(i % 20 == 0 ? 0.3 : kBudget * 0.5, kBudget)) << i;
  }
  EXPECT_EQ(s.scale(), 1.0f);
}

TEST(ResolutionScale, StepsDownWhileSlowAndStopsAtTheSmallestStep) {
  ResolutionScale s;
  EXPECT_EQ(Feed(s, ResolutionScale::kWindow, kBudget * 2.0), 1);
  EXPECT_EQ(s.scale(), ResolutionScale::kSteps[1]);
  Feed(s, 1000, kBudget * 2.0);
  EXPECT_EQ(s.scale(), ResolutionScale::kSteps.back());
  EXPECT_NEAR(s.typicalFrame(), kBudget * 2.0, 1e-9);
}

TEST(ResolutionScale, HoldsStillBetweenItsThresholds) {
  ResolutionScale s;
  Feed(s, ResolutionScale::kWindow, kBudget * 1.5); // one step down
  const float held = s.scale();
  // Frames that wander between 80 % and 100 % of the budget: no reason to move either way.
  int changes = 0;
  for (int i = 0; i < 3000; ++i)
    changes += s.AddFrame(kBudget * (i % 2 == 0 ? 0.8 : 0.99), kBudget) ? 1 : 0;
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(s.scale(), held);
}

TEST(ResolutionScale, ClimbsBackAfterAStableSpellOfFastFrames) {
  ResolutionScale s;
  Feed(s, ResolutionScale::kWindow * 2, kBudget * 1.5); // two steps down
  ASSERT_EQ(s.scale(), ResolutionScale::kSteps[2]);
  EXPECT_EQ(Feed(s, ResolutionScale::kFirstRaiseWait - 1, kBudget * 0.5), 0);
  EXPECT_EQ(Feed(s, 1, kBudget * 0.5), 1);
  EXPECT_EQ(s.scale(), ResolutionScale::kSteps[1]);
  Feed(s, ResolutionScale::kFirstRaiseWait, kBudget * 0.5);
  EXPECT_EQ(s.scale(), 1.0f);
}

TEST(ResolutionScale, AClimbThatDoesNotHoldMakesTheNextOneWaitLonger) {
  // A machine that keeps up at the lower step only: each climb is undone at once.
  ResolutionScale s;
  Feed(s, ResolutionScale::kWindow, kBudget * 1.5);
  std::vector<int> waits; // frames spent at the lower step before each climb
  int atLower = 0;
  for (int i = 0; i < 20000 && waits.size() < 4; ++i) {
    const bool lower = s.scale() < 1.0f;
    atLower = lower ? atLower + 1 : 0;
    if (s.AddFrame(lower ? kBudget * 0.5 : kBudget * 1.5, kBudget) && s.scale() == 1.0f)
      waits.push_back(atLower);
  }
  ASSERT_EQ(waits.size(), 4u);
  EXPECT_EQ(waits[0], ResolutionScale::kFirstRaiseWait);
  EXPECT_EQ(waits[1], 2 * ResolutionScale::kFirstRaiseWait);
  EXPECT_EQ(waits[2], 4 * ResolutionScale::kFirstRaiseWait);
}

// Screenshots and tests draw the 3D scene at the full resolution, however big the image and
// whatever rasteriser draws it; only the window loop sets a scale.
TEST(ResolutionScale, OffscreenFramesDrawTheSceneAtFullResolution) {
  engine::Engine e;
  e.log.SetEchoToStderr(false);
  platform::glfw::OffscreenRenderer offscreen(e.log);
  std::string error;
  if (!offscreen.Create(1080, 1920, {}, error))
    GTEST_SKIP() << "no GL context here: " << error;
  auto& camera = e.CreateObject("Camera").AddComponent<engine::Camera>();
  (void)camera;
  offscreen.Render(e);
  EXPECT_EQ(offscreen.renderer().lastFrame().sceneScale, 1.0f);
  offscreen.renderer().SetSceneScale(0.5f);
  offscreen.Render(e);
  EXPECT_EQ(offscreen.renderer().lastFrame().sceneScale, 0.5f);
}

// How many pairs of output rows (2k, 2k + 1) differ somewhere, in a frame drawn at `scale`:
// a dark box in front of the camera, whose edges cross the rows at a slant.
int RowPairsThatDiffer(float scale) {
  engine::Engine e;
  e.log.SetEchoToStderr(false);
  platform::glfw::OffscreenRenderer offscreen(e.log);
  std::string error;
  if (!offscreen.Create(120, 400, {}, error))
    return -1;
  e.CreateObject("Camera").AddComponent<engine::Camera>();
  auto& box = e.CreateObject("box");
  box.localPosition = {0.0f, 0.0f, -4.0f};
  box.SetLocalEulerAngles({0.0f, 0.0f, 30.0f});
  auto& mesh = box.AddComponent<engine::MeshRenderer>();
  mesh.mesh = engine::meshes::Box(engine::vec3(1.0f));
  mesh.SetSharedMaterial(engine::MakeMaterial("dark", {0.1f, 0.1f, 0.1f, 1.0f}));
  offscreen.renderer().SetSceneScale(scale);
  offscreen.Render(e);
  std::vector<uint8_t> rgb;
  offscreen.ReadPixels(rgb);
  const size_t row = 120 * 3;
  int differing = 0;
  for (size_t y = 0; y + 1 < 400; y += 2)
    differing +=
        std::equal(rgb.begin() + y * row, rgb.begin() + (y + 1) * row, rgb.begin() + (y + 1) * row)
            ? 0
            : 1;
  return differing;
}

// Above half resolution the stretched scene blends its pixels (a gradient stays smooth); at
// half or below each scene pixel covers a block of output pixels, the cheaper stretch.
TEST(ResolutionScale, AtHalfResolutionOrBelowTheSceneIsStretchedByItsNearestPixel) {
  const int smooth = RowPairsThatDiffer(0.6f);
  if (smooth < 0)
    GTEST_SKIP() << "no GL context here";
  EXPECT_GT(smooth, 10) << "the box's edges blend between scene rows";
  EXPECT_EQ(RowPairsThatDiffer(0.5f), 0) << "every scene row covers two output rows";
}

} // namespace
} // namespace platform::gl

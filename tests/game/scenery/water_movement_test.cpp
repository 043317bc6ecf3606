/*
 * Checks that the water's texture offset grows along y by one repeat per second and leaves x
 * alone.
 */
#include <gtest/gtest.h>

#include "engine/render/mesh_renderer.hpp"
#include "game/scenery/water_movement.hpp"
#include "tests/support/game_harness.hpp"

namespace {

using engine::vec2;
using testing_support::GameHarness;

TEST(WaterMovement, OffsetGrowsOneRepeatPerSecond) {
  GameHarness h;
  auto& water = h.engine().CreateObject("water");
  auto& r = water.AddComponent<engine::MeshRenderer>();
  r.SetSharedMaterial(engine::MakeMaterial("water", engine::vec4(1.0f)));
  water.AddComponent<game::WaterMovement>();
  // Two seconds tell steady growth from an offset that wraps at 1, and the small tolerance allows
  // for summing many frame times.
  h.StepSeconds(2.0);
  const vec2 offset = r.material().GetTextureOffset("_MainTex");
  EXPECT_FLOAT_EQ(offset.x, 0.0f);
  EXPECT_NEAR(offset.y, 2.0f, 1e-4f);
  // Only this renderer's own material scrolls.
  EXPECT_EQ(r.sharedMaterial()->GetTextureOffset("_MainTex"), vec2(0.0f));
}

} // namespace

/*
 * Checks that the ice shatters and hides itself 15 seconds after being activated, and that a
 * second activation starts the full wait again.
 */
#include <gtest/gtest.h>

#include "engine/fx/mesh_exploder.hpp"
#include "game/scenery/explode_ice.hpp"
#include "tests/support/game_harness.hpp"

namespace {

using testing_support::GameHarness;

TEST(ExplodeIce, ShattersFifteenSecondsAfterEachActivation) {
  GameHarness h;
  auto& fx = h.engine().CreateObject("exploder");
  auto& exploder = fx.AddComponent<engine::MeshExploder>();
  auto& ice = h.engine().CreateObject("ice");
  ice.SetActive(false);
  ice.AddComponent<game::ExplodeIce>();
  for (int round = 1; round <= 2; ++round) {
    ice.SetActive(true);
    // In frames of 1/45 s the wait is 675 frames: this stops at 673, and the next call goes on to
    // 676.
    h.StepSeconds(15.0 - 2.0 / 45.0);
    EXPECT_TRUE(ice.activeSelf()) << "round " << round;
    EXPECT_EQ(exploder.explodedCount(), round - 1);
    h.StepSeconds(3.0 / 45.0);
    EXPECT_FALSE(ice.activeSelf()) << "round " << round;
    EXPECT_EQ(exploder.explodedCount(), round);
  }
}

} // namespace

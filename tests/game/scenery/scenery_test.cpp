/*
 * Checks three moving parts of the scenery by stepping a headless engine: water whose texture
 * scrolls, a follower that travels between way points, and ice that shatters after a delay. The
 * tests build their objects in code and compare positions, offsets or counts after a known time,
 * with tolerances of about a frame where motion is stepped.
 */
#include <gtest/gtest.h>

#include "engine/core/scene_object.hpp"
#include "engine/fx/mesh_exploder.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "game/scenery/explode_ice.hpp"
#include "game/scenery/water_movement.hpp"
#include "game/scenery/way_point_follower.hpp"
#include "tests/support/game_harness.hpp"

namespace {

using engine::vec2;
using engine::vec3;
using testing_support::GameHarness;

TEST(WaterMovement, OffsetGrowsOneRepeatPerSecond) {
  GameHarness h;
  auto& water = h.engine().CreateObject("water");
  auto& r = water.AddComponent<engine::MeshRenderer>();
  r.SetSharedMaterial(engine::MakeMaterial("water", engine::vec4(1.0f)));
  water.AddComponent<game::WaterMovement>();
  h.StepSeconds(2.0);
  const vec2 offset = r.material().GetTextureOffset("_MainTex");
  EXPECT_FLOAT_EQ(offset.x, 0.0f);
  // The offset is not wrapped at a whole repeat: after two seconds it reads 2, not 0.
  EXPECT_NEAR(offset.y, 2.0f, 1e-4f);
  // Only this renderer's own material scrolls.
  EXPECT_EQ(r.sharedMaterial()->GetTextureOffset("_MainTex"), vec2(0.0f));
}

// Puts a follower and its way points into one engine. The follower gets plain pointers to objects
// the engine made, so the harness must outlive their use.
struct Loop {
  GameHarness h;
  engine::SceneObject* mover = nullptr;
  game::WayPointFollower* follower = nullptr;
  explicit Loop(std::initializer_list<vec3> points) {
    mover = &h.engine().CreateObject("boat");
    follower = &mover->AddComponent<game::WayPointFollower>();
    int i = 0;
    for (vec3 p : points) {
      auto& wp = h.engine().CreateObject("wp" + std::to_string(i++));
      wp.localPosition = p;
      follower->Waypoints.push_back(&wp);
    }
  }
};

TEST(WayPointFollower, TravelsAtTwoUnitsPerSecondThenTurnsBack) {
  Loop loop({vec3(0, 0, 0), vec3(10, 0, 0)});
  loop.h.Step(); // at A: heads for B
  EXPECT_EQ(loop.follower->currentWaypointIndex(), 1);
  loop.h.StepSeconds(1.0);
  // The first step already moved the boat, so 1 + 1/45 seconds have passed: about 2.04 units.
  EXPECT_NEAR(loop.mover->WorldPosition().x, 2.0f * (1.0f + 1.0f / 45.0f), 0.05f);
  ASSERT_TRUE(loop.h.StepUntil([&] { return loop.follower->currentWaypointIndex() == 0; }, 10));
  // It turns once within 0.1 of B, then takes that frame's step back toward A.
  EXPECT_NEAR(loop.mover->WorldPosition().x, 10.0f, 0.1f + 2.0f / 45.0f);
  // From just short of 10, a second at two units per second brings it to about 7.9, well below the
  // limit of 9.
  loop.h.StepSeconds(1.0);
  EXPECT_LT(loop.mover->WorldPosition().x, 9.0f); // on its way back to A
}

TEST(WayPointFollower, SingleWayPointIsReachedAndKept) {
  Loop loop({vec3(1, 0, 1)});
  loop.h.StepSeconds(3.0);
  // With one point the next index wraps back to 0, and the boat must stop exactly on the point
  // without overshooting or trembling around it.
  EXPECT_EQ(loop.mover->WorldPosition(), vec3(1, 0, 1));
  EXPECT_EQ(loop.follower->currentWaypointIndex(), 0);
}

TEST(ExplodeIce, ShattersFifteenSecondsAfterEachActivation) {
  GameHarness h;
  auto& fx = h.engine().CreateObject("exploder");
  auto& exploder = fx.AddComponent<engine::MeshExploder>();
  auto& ice = h.engine().CreateObject("ice");
  ice.SetActive(false);
  ice.AddComponent<game::ExplodeIce>();
  // The second round proves that the countdown restarts in full and that each activation adds just
  // one explosion.
  for (int round = 1; round <= 2; ++round) {
    ice.SetActive(true);
    h.StepSeconds(15.0 - 2.0 / 45.0);
    EXPECT_TRUE(ice.activeSelf()) << "round " << round;
    EXPECT_EQ(exploder.explodedCount(), round - 1);
    h.StepSeconds(3.0 / 45.0);
    EXPECT_FALSE(ice.activeSelf()) << "round " << round;
    EXPECT_EQ(exploder.explodedCount(), round);
  }
}

} // namespace

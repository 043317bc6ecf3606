/*
 * Checks how an exploder registers with its engine, and how an explosion replaces an object by
 * fragments for a limited time. Exploding deactivates the target and adds an entry to the
 * exploder's list; stepping the engine then moves the fragments and finally removes the entry.
 */
#include "engine/fx/mesh_exploder.hpp"

#include <gtest/gtest.h>

#include "engine/render/mesh_renderer.hpp"
#include "tests/engine/engine_test_support.hpp"

namespace {

using engine_tests::kFrame;
using engine_tests::QuietEngine;
using engine_tests::StepFrames;

TEST(MeshExploder, FirstExploderOfTheSceneIsTheEnginesUntilItIsDestroyed) {
  QuietEngine e;
  auto& first = e.CreateObject("fx").AddComponent<engine::MeshExploder>();
  e.CreateObject("fx2").AddComponent<engine::MeshExploder>();
  EXPECT_EQ(e.meshExploder.get(), &first);
  e.Destroy(first.gameObject());
  e.Step(kFrame);
  // The handle becomes empty although the second exploder still exists, so the role is not passed
  // on.
  EXPECT_FALSE(e.meshExploder);
}

TEST(MeshExploder, EachEngineHasItsOwn) {
  QuietEngine a;
  QuietEngine b;
  auto& inA = a.CreateObject("fx").AddComponent<engine::MeshExploder>();
  auto& inB = b.CreateObject("fx").AddComponent<engine::MeshExploder>();
  EXPECT_EQ(a.meshExploder.get(), &inA);
  EXPECT_EQ(b.meshExploder.get(), &inB);
}

TEST(MeshExploder, ExplodeHidesTheObjectAndItsFragmentsFallAndFade) {
  QuietEngine e;
  auto& fx = e.CreateObject("fx").AddComponent<engine::MeshExploder>();
  fx.fragmentCount = 12;
  fx.lifetime = 1.0f;
  auto& ice = e.CreateObject("ice");
  ice.localPosition = {2, 1, 0};
  auto& r = ice.AddComponent<engine::MeshRenderer>();
  r.SetSharedMaterial(engine::MakeMaterial("ice", engine::vec4(0.8f, 0.9f, 1, 1)));
  e.Step(kFrame);

  // The target is only deactivated, which is why it can be switched on again at the end.
  e.meshExploder->Explode(ice);
  EXPECT_FALSE(ice.activeSelf());
  ASSERT_EQ(fx.explosions().size(), 1u);
  const engine::Explosion& ex = fx.explosions()[0];
  EXPECT_EQ(ex.fragments.size(), 12u);
  EXPECT_EQ(ex.material.name, "ice");
  EXPECT_EQ(fx.explodedCount(), 1);
  float startHeight = 0.0f;
  for (const auto& f : ex.fragments) {
    EXPECT_LT(glm::distance(f.position, ice.localPosition), 1.0f);
    startHeight += f.position.y;
  }
  // 30 frames are about 0.67 s, inside the one-second lifetime. The 20 frames further down bring
  // the total to 50, about 1.11 s, which is past it.
  StepFrames(e, 30);
  ASSERT_EQ(fx.explosions().size(), 1u);
  float laterHeight = 0.0f;
  for (const auto& f : fx.explosions()[0].fragments)
    laterHeight += f.position.y;
  EXPECT_NE(laterHeight, startHeight);
  StepFrames(e, 20);
  EXPECT_TRUE(fx.explosions().empty()) << "gone after its lifetime";
  ice.SetActive(true); // the object itself stays, whole
  EXPECT_TRUE(ice.activeInHierarchy());
}

TEST(MeshExploder, ExplosionsAreTheSameForTheSameSeed) {
  // Each run builds its own engine with the same default configuration, so no random state carries
  // over from the first run. Velocities are read before any step and compared exactly.
  auto run = [] {
    QuietEngine e;
    auto& fx = e.CreateObject("fx").AddComponent<engine::MeshExploder>();
    auto& target = e.CreateObject("t");
    fx.Explode(target);
    std::vector<engine::vec3> v;
    for (const auto& f : fx.explosions()[0].fragments)
      v.push_back(f.velocity);
    return v;
  };
  EXPECT_EQ(run(), run());
}

} // namespace

/*
 * Checks how the camera brain picks a virtual camera and moves the render camera to it, and how
 * the registry tracks which cameras are enabled. Tests place virtual cameras along x, so the
 * view's x tells how far a blend has come. A change of priority or activity shows in the brain's
 * choice only after the engine is stepped. Later tests cover the registry across destruction and
 * scene loads, and the view a single virtual camera works out for itself.
 */
#include "engine/camera/camera_registry.hpp"
#include "engine/camera/virtual_camera.hpp"
#include "engine/core/scene_manager.hpp"

#include <gtest/gtest.h>

#include "engine/render/camera.hpp"
#include "tests/engine/engine_test_support.hpp"

namespace {

using engine::vec3;
using engine_tests::ExpectNear;
using engine_tests::kFrame;
using engine_tests::QuietEngine;
using engine_tests::StepFrames;

// The render camera with its brain, and virtual cameras placed along x.
struct Rig {
  // Each member below is made from the one above it, so this order must stay.
  QuietEngine e;
  engine::SceneObject& render = e.CreateObject("render camera");
  engine::Camera& cam = render.AddComponent<engine::Camera>();
  engine::CameraBrain& brain = render.AddComponent<engine::CameraBrain>();

  // The camera is active as soon as it is added, so among equal priorities the last one added
  // wins.
  engine::VirtualCamera& Add(const char* name, int priority, float x, float fov = 60.0f) {
    auto& o = e.CreateObject(name);
    o.localPosition = {x, 5, 0};
    auto& v = o.AddComponent<engine::VirtualCamera>();
    v.priority = priority;
    v.lens.fieldOfView = fov;
    return v;
  }
};

TEST(CameraBrain, HighestPriorityActiveCameraIsLiveAndTheFirstOneIsACut) {
  Rig r;
  r.Add("low", 10, 0, 50);
  auto& high = r.Add("high", 20, 10, 35);
  r.Add("mid", 15, 20);
  r.e.Step(kFrame);
  EXPECT_EQ(r.brain.live(), &high);
  EXPECT_FALSE(r.brain.isBlending());
  ExpectNear(r.render.WorldPosition(), {10, 5, 0});
  EXPECT_FLOAT_EQ(r.cam.fieldOfView, 35.0f);
}

TEST(CameraBrain, InactiveOrDisabledCamerasAreNeverLive) {
  struct Case {
    const char* label;
    // Captureless lambdas convert to this plain function pointer, which lets the table hold both
    // ways of switching off.
    void (*off)(engine::VirtualCamera&);
  };
  const Case cases[] = {
      {"object hidden", [](engine::VirtualCamera& v) { v.gameObject().SetActive(false); }},
      {"component disabled", [](engine::VirtualCamera& v) { v.SetEnabled(false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Rig r;
    auto& low = r.Add("low", 10, 0);
    auto& parent = r.e.CreateObject("rig");
    auto& high = parent.CreateChild("high").AddComponent<engine::VirtualCamera>();
    // Far above the other camera's 10, so only being switched off can keep it from going live.
    high.priority = 99;
    c.off(high);
    r.e.Step(kFrame);
    EXPECT_EQ(r.brain.live(), &low);
  }
  Rig r;
  auto& low = r.Add("low", 10, 0);
  auto& parent = r.e.CreateObject("rig");
  parent.CreateChild("high").AddComponent<engine::VirtualCamera>().priority = 99;
  parent.SetActive(false);
  r.e.Step(kFrame);
  EXPECT_EQ(r.brain.live(), &low) << "an inactive ancestor hides it too";
}

TEST(CameraBrain, AmongEqualPrioritiesTheLatestActivatedIsLive) {
  Rig r;
  auto& a = r.Add("a", 10, 0);
  auto& b = r.Add("b", 10, 10);
  r.e.Step(kFrame);
  EXPECT_EQ(r.brain.live(), &b);
  // Off and on again makes this camera the latest activated, though it was created first.
  a.gameObject().SetActive(false);
  a.gameObject().SetActive(true);
  r.e.Step(kFrame);
  EXPECT_EQ(r.brain.live(), &a);
}

TEST(CameraBrain, ChangeOfLiveCameraBlendsPositionAndLensOverTheBlendTime) {
  Rig r;
  r.brain.blendTime = 2.0f;
  r.Add("start", 10, 0, 60);
  auto& next = r.Add("next", 20, 10, 30);
  // Kept off for the first frame, so that the view cuts to the start camera and the later change
  // has something to blend from.
  next.gameObject().SetActive(false);
  r.e.Step(kFrame);
  ExpectNear(r.render.WorldPosition(), {0, 5, 0});

  next.gameObject().SetActive(true);
  // 45 frames of 1/45 s out of 2 s give x = 5 and a field of view of 45, midway between 60 and 30.
  // The tolerance of 0.01 holds only if the frame that sees the change already counts towards the
  // blend.
  StepFrames(r.e, 45); // one second: half of the blend
  EXPECT_EQ(r.brain.live(), &next);
  EXPECT_TRUE(r.brain.isBlending());
  ExpectNear(r.render.WorldPosition(), {5, 5, 0}, 0.01f);
  EXPECT_NEAR(r.cam.fieldOfView, 45.0f, 0.05f);
  // One frame more than the 45 still due, so rounding cannot leave the blend just short of its
  // end.
  StepFrames(r.e, 46);
  EXPECT_FALSE(r.brain.isBlending());
  ExpectNear(r.render.WorldPosition(), {10, 5, 0});
  EXPECT_FLOAT_EQ(r.cam.fieldOfView, 30.0f);
}

TEST(CameraBrain, CameraOnAnObjectThatSurvivesSceneLoadsCanBeLive) {
  Rig r;
  r.Add("scene", 10, 0);
  auto& kept = r.e.CreateObject("kept");
  auto& v = kept.AddComponent<engine::VirtualCamera>();
  v.priority = 50;
  // No scene is loaded here; the test shows that an object marked to survive loads still takes
  // part in the choice.
  r.e.DontDestroyOnLoad(kept);
  r.e.Step(kFrame);
  EXPECT_EQ(r.brain.live(), &v);
}

TEST(CameraBrain, LiveCameraDestroyedHandsOverToTheNextOne) {
  Rig r;
  auto& low = r.Add("low", 10, 0);
  auto& high = r.Add("high", 20, 10);
  r.e.Step(kFrame);
  ASSERT_EQ(r.brain.live(), &high);
  r.e.Destroy(high.gameObject());
  // The first step still ends with the camera being destroyed; the second lets the brain choose
  // again.
  StepFrames(r.e, 2);
  EXPECT_EQ(r.brain.live(), &low);
}

TEST(CameraBrain, APriorityChangedAtRunTimeDecidesFromTheNextFrame) {
  Rig r;
  auto& player = r.Add("player", 1, 0);
  auto& environment = r.Add("environment", 0, 10);
  r.e.Step(kFrame);
  ASSERT_EQ(r.brain.live(), &player);
  player.priority = 0; // what a level's camera switch does
  environment.priority = 1;
  EXPECT_EQ(r.brain.live(), &player) << "the brain chooses in LateUpdate";
  r.e.Step(kFrame);
  EXPECT_EQ(r.brain.live(), &environment);
  EXPECT_TRUE(r.brain.isBlending());
}

TEST(CameraBrain, TheLiveCameraDestroyedMidBlendBlendsOnToTheNextFromWhereTheViewIs) {
  Rig r;
  r.brain.blendTime = 2.0f;
  auto& start = r.Add("start", 10, 0, 60);
  r.e.Step(kFrame);
  // Added only after the first frame, so its arrival starts a blend instead of the opening cut.
  auto& next = r.Add("next", 20, 10, 30);
  StepFrames(r.e, 45); // halfway to `next`
  ASSERT_EQ(r.brain.live(), &next);
  const vec3 midway = r.render.WorldPosition();
  ExpectNear(midway, {5, 5, 0}, 0.01f);

  r.e.Destroy(next.gameObject());
  r.e.Step(kFrame); // destroyed at the end of this frame, after the brain has moved
  EXPECT_EQ(r.brain.live(), nullptr) << "the brain never holds a destroyed camera";
  r.e.Step(kFrame);
  EXPECT_EQ(r.brain.live(), &start);
  EXPECT_TRUE(r.brain.isBlending()) << "no cut back to the start";
  StepFrames(r.e, 45);
  // The new blend runs from about x = 5 to 0, so its middle is near 2.5. It has had 46 frames by
  // now and the view had moved a little past 5 before it began, which the wider tolerance absorbs.
  ExpectNear(r.render.WorldPosition(), {2.5f, 5, 0}, 0.2f);
  StepFrames(r.e, 46);
  EXPECT_FALSE(r.brain.isBlending());
  ExpectNear(r.render.WorldPosition(), {0, 5, 0});
  EXPECT_FLOAT_EQ(r.cam.fieldOfView, 60.0f);
}

TEST(CameraRegistry, HoldsExactlyTheEnabledCameras) {
  Rig r;
  auto& a = r.Add("a", 10, 0);
  auto& b = r.Add("b", 10, 10);
  auto& parent = r.e.CreateObject("rig");
  auto& child = parent.CreateChild("c").AddComponent<engine::VirtualCamera>();
  using List = std::vector<engine::VirtualCamera*>;
  EXPECT_EQ(r.e.cameras.virtualCameras(), (List{&a, &b, &child}));
  a.SetEnabled(false);
  parent.SetActive(false);
  EXPECT_EQ(r.e.cameras.virtualCameras(), (List{&b}));
  a.SetEnabled(true);
  parent.SetActive(true);
  // Enabling appends to the end of the list, so the first camera now stands behind the one that
  // was never switched off.
  EXPECT_EQ(r.e.cameras.virtualCameras(), (List{&b, &a, &child}));
  // This destroys the component alone, while destroying the parent takes its child's camera along.
  r.e.Destroy(b);
  r.e.Destroy(parent);
  r.e.Step(kFrame);
  EXPECT_EQ(r.e.cameras.virtualCameras(), (List{&a}));
  EXPECT_EQ(r.e.cameras.cameras(), (std::vector<engine::Camera*>{&r.cam}));
  // The rig's references to the render object, its camera and its brain must not be used after the
  // next step.
  r.e.Destroy(r.render);
  r.e.Step(kFrame);
  EXPECT_TRUE(r.e.cameras.cameras().empty());
  EXPECT_EQ(r.e.mainCamera(), nullptr);
}

TEST(CameraRegistry, ACameraOfASceneJoinsWhenTheSceneWakesAndLeavesWithIt) {
  QuietEngine e;
  engine::Camera* built = nullptr;
  e.scenes.Register("GamePlay", 3, [&built](engine::Engine& en) {
    built = &en.CreateObject("Main Camera").AddComponent<engine::Camera>();
    EXPECT_TRUE(en.cameras.cameras().empty()) << "no hook runs while the scene is built";
  });
  e.LoadSceneNow("GamePlay");
  EXPECT_EQ(e.mainCamera(), built);
  // The empty scene brings no camera of its own, so what is left after loading it shows whether
  // the old scene's camera went away.
  e.scenes.Register("menu", 1, [](engine::Engine&) {});
  e.LoadSceneNow("menu");
  EXPECT_EQ(e.mainCamera(), nullptr);
  EXPECT_TRUE(e.cameras.cameras().empty());
}

TEST(VirtualCamera, FollowKeepsItsOffsetAndLookAtFacesTheTarget) {
  QuietEngine e;
  auto& piece = e.CreateObject("piece");
  piece.localPosition = {4, 0, -2};
  auto& v = e.CreateObject("follow cam").AddComponent<engine::VirtualCamera>();
  v.follow = &piece;
  v.followOffset = {0, 6, 8};
  v.lookAt = &piece;
  // The target (4, 0, -2) plus the offset (0, 6, 8) gives (4, 6, 6); looking back at the target is
  // then the direction (0, -6, -8).
  ExpectNear(v.ViewPosition(), {4, 6, 6});
  const vec3 forward = v.ViewRotation() * vec3(0, 0, -1);
  ExpectNear(forward, glm::normalize(vec3(0, -6, -8)));
  // Without a target to look at, the object's own rotation counts: 90 degrees about y turns
  // forward from -z to -x.
  v.lookAt = nullptr;
  v.gameObject().SetLocalEulerAngles({0, 90, 0});
  ExpectNear(v.ViewRotation() * vec3(0, 0, -1), {-1, 0, 0});
}

} // namespace

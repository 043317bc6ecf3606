/*
 * Checks the camera's mapping between world and screen in both directions, for several poses,
 * screen sizes and lenses. Screen points are in pixels, with the distance ahead of the camera in
 * z. The last test reads the matrices, changes something they depend on and compares them with
 * ones built from scratch, so a kept matrix that went stale would show.
 */
#include "engine/render/camera.hpp"

#include <gtest/gtest.h>

#include "tests/engine/engine_test_support.hpp"

namespace {

using engine::vec2;
using engine::vec3;
using engine_tests::ExpectNear;
using engine_tests::QuietEngine;

struct Pose {
  const char* label;
  vec3 position;
  vec3 euler;
};

const Pose kPoses[] = {
    {"at the origin", {0, 0, 0}, {0, 0, 0}},
    {"above the board looking down", {0, 12, 9}, {-50, 0, 0}},
    {"turned and rolled", {3, 4, -5}, {-20, 135, 10}},
};

TEST(Camera, PointOnTheCameraAxisLandsAtTheScreenCentreAtItsDistance) {
  for (const Pose& p : kPoses) {
    for (auto [w, h] : {std::pair{1080, 1920}, {540, 960}, {1920, 1080}}) {
      SCOPED_TRACE(testing::Message() << p.label << " " << w << "x" << h);
      engine::EngineConfig cfg;
      cfg.screenWidth = w;
      cfg.screenHeight = h;
      QuietEngine e(std::move(cfg));
      auto& o = e.CreateObject("camera");
      o.localPosition = p.position;
      o.SetLocalEulerAngles(p.euler);
      const auto& cam = o.AddComponent<engine::Camera>();
      // Seven units along the view axis must give the middle of the screen whatever the pose: on
      // 1080 x 1920 the result is (540, 960, 7).
      const vec3 s = cam.WorldToScreenPoint(o.WorldPosition() + o.Forward() * 7.0f);
      ExpectNear(s, vec3(w / 2.0f, h / 2.0f, 7.0f), 1e-3f);
    }
  }
}

TEST(Camera, ScreenPointRayPassesThroughTheWorldPointShownThere) {
  for (const Pose& p : kPoses) {
    SCOPED_TRACE(p.label);
    QuietEngine e;
    auto& o = e.CreateObject("camera");
    o.localPosition = p.position;
    o.SetLocalEulerAngles(p.euler);
    auto& cam = o.AddComponent<engine::Camera>();
    cam.fieldOfView = 40.0f;
    // The offset is in the camera's own space, where -z is ahead: 1.5 to the right, 2 down and 10
    // in front, so the point is in view for every pose.
    const vec3 world = o.WorldPosition() + o.WorldRotation() * vec3(1.5f, -2.0f, -10.0f);
    const vec3 s = cam.WorldToScreenPoint(world);
    const engine::Ray ray = cam.ScreenPointToRay(vec2(s));
    EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
    // With a direction of unit length, the dot product is the distance along the ray to the spot
    // nearest the world point. Going that far must land on the point itself; a ray that passed
    // beside it would end up off to one side.
    const float t = glm::dot(world - ray.origin, ray.direction);
    ExpectNear(ray.origin + ray.direction * t, world, 2e-3f);
    EXPECT_GT(glm::dot(ray.direction, o.Forward()), 0.0f) << "the ray goes out in front";
  }
}

TEST(Camera, VerticalFieldOfViewSpansTheScreenHeight) {
  QuietEngine e;
  auto& o = e.CreateObject("camera");
  auto& cam = o.AddComponent<engine::Camera>();
  cam.fieldOfView = 90.0f;
  // At distance 10 a 90-degree vertical view shows 10 above the axis at the top edge.
  const vec3 top = cam.WorldToScreenPoint({0, 10, -10});
  EXPECT_NEAR(top.y, 1920.0f, 0.05f);
  EXPECT_NEAR(top.x, 540.0f, 0.05f);
  // The half width at distance 10 is the half height times the aspect ratio, 10 * 1080 / 1920 =
  // 5.625, and that point must fall on the right edge.
  const vec3 right = cam.WorldToScreenPoint({10.0f * 1080 / 1920, 0, -10});
  EXPECT_NEAR(right.x, 1080.0f, 0.05f);
  EXPECT_LT(cam.WorldToScreenPoint({0, 0, 10}).z, 0.0f) << "behind the camera";
}

} // namespace

namespace {

// The view and projection as they are made from scratch.
engine::mat4 FreshView(const engine::SceneObject& o) {
  // Built from position and rotation alone, so a scale on the object has no part in the expected
  // view.
  return glm::inverse(glm::translate(engine::mat4(1.0f), o.WorldPosition()) *
                      glm::mat4_cast(o.WorldRotation()));
}

TEST(Camera, ViewAndProjectionFollowEveryChangeAfterBeingRead) {
  // Each change is made after a screen point was taken (and the matrices kept).
  struct Case {
    const char* label;
    void (*change)(engine::SceneObject& rig, engine::SceneObject& camera, engine::Camera& c);
    bool movesThePoint = true; // the near plane changes depth values, not where a point shows
  };
  const Case cases[] = {
      {"camera moved", [](auto&, auto& o, auto&) { o.localPosition.x += 2.0f; }},
      {"camera turned", [](auto&, auto& o, auto&) { o.SetLocalEulerAngles(vec3(0, 30, 0)); }},
      {"rig carried it", [](auto& rig, auto&, auto&) { rig.localPosition.z -= 3.0f; }},
      {"lens widened", [](auto&, auto&, auto& c) { c.fieldOfView = 80.0f; }},
      {"clip planes moved", [](auto&, auto&, auto& c) { c.nearClip = 1.0f; }, false},
  };
  const vec3 point(1.0f, 2.0f, -10.0f);
  for (const Case& k : cases) {
    SCOPED_TRACE(k.label);
    QuietEngine e;
    auto& rig = e.CreateObject("rig");
    auto& o = rig.CreateChild("camera");
    o.localPosition = vec3(0.0f, 1.0f, 4.0f);
    auto& cam = o.AddComponent<engine::Camera>();
    // This first read makes the camera work out its matrices before the change. Without it there
    // would be no earlier result to go stale, and the test would prove nothing.
    const vec3 before = cam.WorldToScreenPoint(point);
    k.change(rig, o, cam);
    const engine::mat4 projection =
        glm::perspective(glm::radians(cam.fieldOfView), cam.aspect(), cam.nearClip, cam.farClip);
    // The comparison is exact, so the camera has to arrive at the very same floats as this
    // construction, not merely close ones.
    EXPECT_EQ(cam.ViewMatrix(), FreshView(o));
    EXPECT_EQ(cam.ProjectionMatrix(), projection);
    if (k.movesThePoint) {
      EXPECT_NE(cam.WorldToScreenPoint(point), before) << "the point moves on the screen";
    }
  }
}

} // namespace

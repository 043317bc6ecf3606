#include "game/scenery/face_travel.hpp"

#include <gtest/gtest.h>

#include "engine/core/math.hpp"
#include "engine/core/scene_object.hpp"
#include "tests/support/game_harness.hpp"

namespace {

using engine::vec3;
using testing_support::GameHarness;

// A bird pushed along +x a little each frame; it faces +x, a yaw of 90 degrees.
struct Flight {
  GameHarness h;
  engine::SceneObject& bird = h.engine().CreateObject("bird");
  Flight() { bird.AddComponent<game::FaceTravel>(); }
  void Fly(int frames, vec3 step) {
    for (int i = 0; i < frames; ++i) {
      bird.localPosition += step;
      h.Step();
    }
  }
  float Yaw() const { return bird.localEulerAngles().y; }
};

TEST(FaceTravel, FacesTheWayItMovesAndEasesRoundACorner) {
  Flight f;
  f.h.Step(); // Start
  f.Fly(10, vec3(0.1f, 0.0f, 0.0f));
  EXPECT_NEAR(f.Yaw(), 90.0f, 1e-3f) << "the first move turns it at once";
  // Turning to travel along +z (yaw 0) takes 90 / 120 s at 120 degrees a second.
  f.Fly(10, vec3(0.0f, 0.0f, 0.1f));
  EXPECT_NEAR(f.Yaw(), 90.0f - 10.0f * 120.0f / 45.0f, 1e-2f);
  f.Fly(40, vec3(0.0f, 0.0f, 0.1f));
  EXPECT_NEAR(engine::WrapAngle(f.Yaw()), 0.0f, 1e-3f);
}

TEST(FaceTravel, ARotationSetByAnotherHandIsTurnedBackOnTheNextMove) {
  // Along a straight stretch the yaw holds and the rotation is not written again; one written
  // by someone else in the meantime must not be taken for it.
  Flight f;
  f.h.Step();
  f.Fly(10, vec3(0.1f, 0.0f, 0.0f));
  const engine::quat facing = f.bird.localRotation;
  f.bird.localRotation = engine::quat(1.0f, 0.0f, 0.0f, 0.0f);
  f.h.Step(); // standing still: nothing to face
  EXPECT_EQ(f.bird.localRotation, engine::quat(1.0f, 0.0f, 0.0f, 0.0f));
  f.Fly(1, vec3(0.1f, 0.0f, 0.0f));
  EXPECT_EQ(f.bird.localRotation, facing);
}

} // namespace

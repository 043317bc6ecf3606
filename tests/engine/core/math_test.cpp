/*
 * Checks the angle and movement helpers against values worked out by hand: Euler angles to
 * quaternions and back, wrapping an angle, and moving towards a target without overshooting.
 */
#include "engine/core/math.hpp"

#include <gtest/gtest.h>

#include "tests/engine/engine_test_support.hpp"

namespace {

using engine::vec3;
using engine_tests::ExpectNear;

TEST(Math, EulerAnglesTurnAboutTheirAxesRightHanded) {
  struct Case {
    vec3 euler;
    vec3 in;
    vec3 out;
  };
  const Case cases[] = {
      {{0, 90, 0}, {0, 0, -1}, {-1, 0, 0}}, // yaw left: forward turns to -x
      {{90, 0, 0}, {0, 0, -1}, {0, 1, 0}},  // pitch: forward turns up
      {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},   // roll
      // z first, then x, then y: +x goes to +y (z), then to +z (x), then back to +x (y)
      {{90, 90, 90}, {1, 0, 0}, {1, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.euler.x << " " << c.euler.y << " " << c.euler.z);
    ExpectNear(engine::QuatFromEuler(c.euler) * c.in, c.out);
  }
}

TEST(Math, EulerFromQuatGivesBackAnglesWithinItsRange) {
  // Pitches, the first number, stay within a quarter turn of zero (300 is -60), so the angles
  // themselves must come back and not just the same rotation.
  const vec3 cases[] = {{0, 0, 0},    {10, 20, 30},   {45, 0, 0},  {0, 270, 0},
                        {80, 350, 5}, {300, 10, 190}, {0, 0, 359}, {30, 180, 90}};
  for (const vec3& e : cases) {
    SCOPED_TRACE(testing::Message() << e.x << " " << e.y << " " << e.z);
    const vec3 back = engine::EulerFromQuat(engine::QuatFromEuler(e));
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(back[i], 0.0f);
      EXPECT_LT(back[i], 360.0f);
    }
    // Same rotation, and the same angles where the pitch is within a quarter turn.
    EXPECT_NEAR(std::abs(glm::dot(engine::QuatFromEuler(back), engine::QuatFromEuler(e))), 1.0f,
                1e-5f);
    ExpectNear(back, e, 0.01f);
  }
}

TEST(Math, EulerFromQuatOfAPitchBeyondAQuarterTurnIsAnEquivalentRotation) {
  const vec3 e{120, 0, 0};
  const vec3 back = engine::EulerFromQuat(engine::QuatFromEuler(e));
  // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1.
  EXPECT_NEAR(std::abs(glm::dot(engine::QuatFromEuler(back), engine::QuatFromEuler(e))), 1.0f,
              1e-5f);
  // A pitch of 120 equals a pitch of 180 - 120 = 60 with yaw and roll both turned by 180.
  ExpectNear(back, {60, 180, 180}, 0.01f);
}

TEST(Math, WrapAngleLandsInMinus180To180) {
  // The range leaves out -180 and includes 180, so -180 and 540 both give 180. 725 loses two full
  // turns and gives 5.
  const std::pair<float, float> cases[] = {{0, 0},      {180, 180},     {-180, 180}, {190, -170},
                                           {-190, 170}, {360, 0},       {540, 180},  {725, 5},
                                           {-725, -5},  {359.5f, -0.5f}};
  for (auto [in, out] : cases)
    EXPECT_NEAR(engine::WrapAngle(in), out, 1e-4f) << in;
}

TEST(Math, MoveTowardsStopsAtTheTarget) {
  EXPECT_FLOAT_EQ(engine::MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
  EXPECT_FLOAT_EQ(engine::MoveTowards(0.0f, -10.0f, 3.0f), -3.0f);
  EXPECT_FLOAT_EQ(engine::MoveTowards(9.0f, 10.0f, 3.0f), 10.0f);
  ExpectNear(engine::MoveTowards(vec3(0), vec3(0, 0, 10), 4.0f), {0, 0, 4});
  // The distance is 5 (a 3-4-5 triangle) and the step is 6, so the result is the target and not a
  // point beyond it.
  ExpectNear(engine::MoveTowards(vec3(0), vec3(0, 3, 4), 6.0f), {0, 3, 4});
  // Start and target coincide, so there is no direction to normalise and the point must come back
  // unchanged.
  ExpectNear(engine::MoveTowards(vec3(1), vec3(1), 1.0f), vec3(1));
}

} // namespace

/*
 * Checks how PoseAt turns an animator's bools and triggers into a model matrix at a given time. A
 * test starts from one figure with three poses, sets parameters, then samples the matrix and reads
 * its tilt or height. The playback is carried from sample to sample, so the order of triggers and
 * samples matters.
 */
#include "engine/anim/animator_pose.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/anim/animator.hpp"
#include "tests/engine/engine_test_support.hpp"

namespace {

using engine::vec3;

// A figure that tips over when "Trip" fires, hops while "Hop" holds and breathes otherwise.
std::vector<engine::Pose> FigurePoses() {
  engine::Pose trip;
  trip.cue = engine::PoseCue::OnTrigger;
  trip.parameter = "Trip";
  trip.motion = engine::PoseMotion::Tilt;
  trip.amount = -85.0f;
  trip.axis = vec3(1.0f, 0.0f, 0.0f);
  // Seconds since the fire was first sampled: seen at 10.0, the figure is down by 10.35, starts to
  // rise at 11.4 and stands by 11.8, so the tests sample at 10.8 and 12.0.
  trip.tipped = 0.35;
  trip.rising = 1.4;
  trip.upright = 1.8;
  engine::Pose hop;
  hop.cue = engine::PoseCue::WhileBool;
  hop.parameter = "Hop";
  hop.motion = engine::PoseMotion::Bob;
  hop.amount = 0.14f;
  hop.sway = 6.0f;
  hop.rate = 11.0f;
  engine::Pose breathe;
  breathe.amount = 0.025f;
  breathe.rate = 2.4f;
  // List order is priority. The breathing pose sets no cue and must stay last, or it would hide
  // the others.
  return {trip, hop, breathe};
}

class AnimatorPoseTest : public testing::Test {
protected:
  AnimatorPoseTest() { animator.poses = FigurePoses(); }
  static float TiltDegrees(const engine::mat4& m) {
    // The y part of the up axis over its length is the cosine of the tilt, so stretching does not
    // count. The clamp keeps rounding from passing 1, where acos gives NaN. The angle is unsigned:
    // -85 reads as 85.
    return glm::degrees(std::acos(std::clamp(m[1][1] / glm::length(vec3(m[1])), -1.0f, 1.0f)));
  }
  engine::mat4 At(double t) { return engine::PoseAt(playback, animator, t); }
  engine_tests::QuietEngine e;
  engine::Animator& animator = e.CreateObject("Figure").AddComponent<engine::Animator>();
  engine::PosePlayback playback;
};

TEST_F(AnimatorPoseTest, IdleBreathesInPlace) {
  for (double t = 0.0; t < 3.0; t += 0.37) {
    const engine::mat4 m = At(t);
    EXPECT_EQ(vec3(m[3]), vec3(0.0f));
    EXPECT_LT(TiltDegrees(m), 0.5f);
    EXPECT_NEAR(m[1][1], 1.0f, 0.03f);
  }
  EXPECT_GT(std::abs(At(0.65)[1][1] - 1.0f), 0.02f) << "it does breathe";
}

TEST_F(AnimatorPoseTest, WhileTheBoolHoldsItHopsAndSways) {
  animator.SetBool("Hop", true);
  float lowest = 1.0f;
  float highest = 0.0f;
  for (double t = 0.0; t < 1.0; t += 0.01) {
    const float y = At(t)[3][1];
    lowest = std::min(lowest, y);
    highest = std::max(highest, y);
    EXPECT_LT(TiltDegrees(At(t)), 7.0f);
  }
  EXPECT_NEAR(lowest, 0.0f, 0.01f);
  EXPECT_NEAR(highest, 0.14f, 0.01f);
  animator.SetBool("Hop", false);
  EXPECT_EQ(At(2.0)[3][1], 0.0f) << "back to breathing";
}

TEST_F(AnimatorPoseTest, EachTriggerTipsItOverThenItStandsUp) {
  At(0.0);
  animator.SetTrigger("Trip");
  EXPECT_LT(TiltDegrees(At(10.0)), 1.0f) << "the fall begins";
  EXPECT_NEAR(TiltDegrees(At(10.8)), 85.0f, 1.0f) << "lying";
  EXPECT_LT(TiltDegrees(At(12.0)), 1.0f) << "standing again";
  animator.SetTrigger("Trip");
  At(20.0);
  EXPECT_NEAR(TiltDegrees(At(20.5)), 85.0f, 1.0f) << "a second fire tips it over again";
}

TEST_F(AnimatorPoseTest, AnEarlierPoseInTheListWinsOverALaterOne) {
  At(0.0);
  animator.SetBool("Hop", true);
  animator.SetTrigger("Trip");
  At(5.0);
  EXPECT_NEAR(TiltDegrees(At(5.8)), 85.0f, 1.0f) << "the fall shows over the hop";
  // Two seconds after the fall was seen, past upright at 1.8; the limit of 7 leaves room for the
  // hop's sway of 6.
  EXPECT_LT(TiltDegrees(At(7.0)), 7.0f) << "then the hop again";
}

TEST_F(AnimatorPoseTest, FiresBeforeTheObjectWasFirstSeenAreNotReplayed) {
  animator.SetTrigger("Trip");
  EXPECT_LT(TiltDegrees(At(0.5)), 1.0f);
}

TEST_F(AnimatorPoseTest, WithoutPosesTheModelStaysAsItsObject) {
  animator.poses.clear();
  animator.SetBool("Hop", true);
  EXPECT_EQ(At(1.0), engine::mat4(1.0f));
}

} // namespace

#include "platform/gl/scene_look.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/anim/animator.hpp"
#include "engine/physics/box_collider.hpp"
#include "game/board/player.hpp"
#include "game/board/rolling_dice.hpp"
#include "tests/support/game_harness.hpp"
#include "tests/support/gameplay_fixture.hpp"

namespace {

using engine::vec3;
namespace look = platform::gl::look;

TEST(SceneLook, EachFaceColliderNamesTheCountOnTheFaceOppositeIt) {
  const struct {
    const char* name;
    int count;
  } cases[] = {{"Side1", 1}, {"Side2", 5}, {"Side3", 4}, {"Side4", 3},
               {"Side5", 2}, {"Side6", 6}, {"Side7", 0}, {"Dice", 0}};
  for (const auto& c : cases)
    EXPECT_EQ(look::CountOppositeFace(c.name), c.count) << c.name;
}

TEST(SceneLook, FaceIndexFollowsTheDominantAxis) {
  EXPECT_EQ(look::FaceIndex({1, 0.2f, 0}), 0);
  EXPECT_EQ(look::FaceIndex({-1, 0, 0.5f}), 1);
  EXPECT_EQ(look::FaceIndex({0.1f, 0.9f, 0}), 2);
  EXPECT_EQ(look::FaceIndex({0, -1, 0}), 3);
  EXPECT_EQ(look::FaceIndex({0, 0.3f, 1}), 4);
  EXPECT_EQ(look::FaceIndex({0, 0, -1}), 5);
}

class DieFacesTest : public testing::Test {
protected:
  engine::SceneObject& Face(const char* name, vec3 normal) {
    engine::SceneObject& face = die.CreateChild(name);
    face.AddComponent<engine::BoxCollider>().center = normal * 0.6f;
    return face;
  }
  void AllSix() {
    Face("Side1", {0, -1, 0});
    Face("Side2", {0, 0, 1});
    Face("Side3", {1, 0, 0});
    Face("Side4", {-1, 0, 0});
    Face("Side5", {0, 0, -1});
    Face("Side6", {0, 1, 0});
  }
  testing_support::GameHarness h;
  engine::SceneObject& die = h.engine().CreateObject("Dice");
};

TEST_F(DieFacesTest, EachFaceShowsTheCountOfTheColliderOppositeIt) {
  AllSix();
  const look::DieFaces faces = look::ReadDieFaces(die);
  EXPECT_EQ(faces.count[2], 1) << "+y, opposite Side1 at -y";
  EXPECT_EQ(faces.count[3], 6) << "-y, opposite Side6";
  EXPECT_EQ(faces.count[5], 5) << "-z, opposite Side2 at +z";
  EXPECT_EQ(faces.count[4], 2) << "+z, opposite Side5";
  EXPECT_EQ(faces.count[1], 4) << "-x, opposite Side3 at +x";
  EXPECT_EQ(faces.count[0], 3) << "+x, opposite Side4";
}

TEST_F(DieFacesTest, ColliderPlacedByItsObjectCounts) {
  AllSix();
  // Side6 sits on the +y face through its object's position, not its collider's centre.
  engine::SceneObject* side6 = die.FindChild("Side6");
  side6->GetComponent<engine::BoxCollider>()->center = vec3(0.0f);
  side6->localPosition = vec3(0, 0.6f, 0);
  EXPECT_EQ(look::ReadDieFaces(die).count[3], 6);
}

TEST_F(DieFacesTest, ADieWithoutSixDistinctFacesShowsAStandardOne) {
  Face("Side1", {0, -1, 0});
  Face("Side2", {0, 0, 1});
  const look::DieFaces standard;
  const look::DieFaces read = look::ReadDieFaces(die);
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(read.count[i], standard.count[i]) << i;
  for (int i = 0; i < 6; i += 2)
    EXPECT_EQ(standard.count[i] + standard.count[i + 1], 7) << "opposite faces add up to 7";
  Face("Side3", {0, 0, 1}); // a second collider on the +z face
  Face("Side4", {-1, 0, 0});
  Face("Side5", {0, 0, -1});
  Face("Side6", {0, 1, 0});
  EXPECT_EQ(look::ReadDieFaces(die).count[2], standard.count[2]);
}

// In the real game-play scene: wherever the die comes to rest, the face on top shows the
// number of tiles the piece then walks.
TEST(SceneLook, TheDiesTopFaceShowsTheStepsThePieceWalks) {
  for (int steps = 1; steps <= 6; ++steps) {
    testing_support::GamePlayOptions options;
    options.levelIndex = 3; // rolls land on the resting orientations, not a script
    testing_support::GamePlayFixture f(std::move(options));
    ASSERT_TRUE(f.StepToObjectiveAndClose()) << f.lastError();
    ASSERT_TRUE(f.StepUntilIdle());
    f.ForceRoll(steps);
    ASSERT_TRUE(f.TapDice()) << f.lastError();
    game::Player* piece = f.player();
    ASSERT_TRUE(f.harness().StepUntil([piece] { return piece->isWalking(); }, 20.0));
    const engine::SceneObject& die = *f.diceObject();
    const look::DieFaces faces = look::ReadDieFaces(die);
    const engine::quat rotation = die.WorldRotation();
    const vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    int top = 0;
    for (int i = 1; i < 6; ++i) {
      if ((rotation * normals[i]).y > (rotation * normals[top]).y)
        top = i;
    }
    EXPECT_GT((rotation * normals[top]).y, 0.99f) << "the die rests flat";
    EXPECT_EQ(faces.count[top], steps) << "a roll of " << steps;
  }
}

// ---- the piece ----

class PoseTest : public testing::Test {
protected:
  static float TiltDegrees(const engine::mat4& m) {
    return glm::degrees(std::acos(std::clamp(m[1][1] / glm::length(vec3(m[1])), -1.0f, 1.0f)));
  }
  testing_support::GameHarness h;
  engine::Animator& animator = h.engine().CreateObject("Piece").AddComponent<engine::Animator>();
  look::PoseState state;
};

TEST_F(PoseTest, IdleBreathesInPlace) {
  for (double t = 0.0; t < 3.0; t += 0.37) {
    const engine::mat4 m = look::PiecePose(state, animator, t);
    EXPECT_EQ(vec3(m[3]), vec3(0.0f));
    EXPECT_LT(TiltDegrees(m), 0.5f);
    EXPECT_NEAR(m[1][1], 1.0f, 0.03f);
  }
}

TEST_F(PoseTest, WalkingBobsAndSways) {
  animator.SetBool("IsMove", true);
  float lowest = 1.0f;
  float highest = 0.0f;
  for (double t = 0.0; t < 1.0; t += 0.01) {
    const float y = look::PiecePose(state, animator, t)[3][1];
    lowest = std::min(lowest, y);
    highest = std::max(highest, y);
    EXPECT_LT(TiltDegrees(look::PiecePose(state, animator, t)), 7.0f);
  }
  EXPECT_NEAR(lowest, 0.0f, 0.01f);
  EXPECT_NEAR(highest, 0.14f, 0.01f);
}

TEST_F(PoseTest, EachFallTipsThePieceOverThenItStandsUp) {
  look::PiecePose(state, animator, 0.0);
  animator.SetTrigger("IsFall");
  EXPECT_LT(TiltDegrees(look::PiecePose(state, animator, 10.0)), 1.0f) << "the fall begins";
  EXPECT_NEAR(TiltDegrees(look::PiecePose(state, animator, 10.8)), 85.0f, 1.0f) << "lying";
  EXPECT_LT(TiltDegrees(look::PiecePose(state, animator, 12.0)), 1.0f) << "standing again";
  animator.SetTrigger("IsFall");
  look::PiecePose(state, animator, 20.0);
  EXPECT_NEAR(TiltDegrees(look::PiecePose(state, animator, 20.5)), 85.0f, 1.0f)
      << "a second fall tips it over again";
}

TEST_F(PoseTest, FallsBeforeThePieceWasFirstSeenAreNotReplayed) {
  animator.SetTrigger("IsFall");
  EXPECT_LT(TiltDegrees(look::PiecePose(state, animator, 0.5)), 1.0f);
}

} // namespace

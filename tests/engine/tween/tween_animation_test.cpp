/*
 * Checks tweens configured as presets on a component and started by identifier. Restart cancels
 * the tweens such an identifier set going earlier on the object, puts the object at the start
 * values of each preset with that name, and plays them together. The fixture's block has a move
 * and a scale under "in" and a move under "out", so one call can start one or two tweens.
 */
#include "engine/log/log.hpp"
#include "engine/tween/tween_animation.hpp"

#include <gtest/gtest.h>

#include "tests/engine/engine_test_support.hpp"

namespace {

using engine::vec3;
using engine_tests::kFrame;
using engine_tests::QuietEngine;
using engine_tests::StepFrames;

// A display block that slides in from below and out to the right.
class TweenAnimationTest : public testing::Test {
protected:
  // The starting position matches no preset's start or end, so a rewind, or the lack of one, is
  // visible. The order of the presets matters as well: a test below reaches "out" by its index 1.
  void SetUp() override {
    auto& anim = block.AddComponent<engine::TweenAnimation>();
    anim.presets.push_back(engine::TweenPreset{
        "in", engine::TweenKind::LocalMove, {0, -500, 0}, {0, 0, 0}, 0.4f, engine::Ease::Linear});
    anim.presets.push_back(engine::TweenPreset{
        "out", engine::TweenKind::LocalMove, {0, 0, 0}, {800, 0, 0}, 0.4f, engine::Ease::Linear});
    anim.presets.push_back(engine::TweenPreset{
        "in", engine::TweenKind::Scale, {0.5f, 0.5f, 1}, {1, 1, 1}, 0.4f, engine::Ease::Linear});
    block.localPosition = {123, 456, 0};
  }
  QuietEngine e;
  // Must be declared after the engine, because members are initialised in this order and the block
  // is created from it.
  engine::SceneObject& block = e.CreateObject("block");
};

TEST_F(TweenAnimationTest, RestartRewindsEveryTweenOfTheIdentifierAndPlaysItToItsEnd) {
  e.tweens.Restart(block, "in");
  EXPECT_EQ(block.localPosition, vec3(0, -500, 0)) << "rewound inside the call";
  EXPECT_EQ(block.localScale, vec3(0.5f, 0.5f, 1));
  EXPECT_EQ(e.tweens.activeCount(), 2u);
  e.Step(0.2);
  // Halfway through 0.4 s with a linear ease: y goes from -500 to 0 and stands at -250, the scale
  // from 0.5 to 1 stands at 0.75.
  EXPECT_NEAR(block.localPosition.y, -250.0f, 1e-2f);
  EXPECT_NEAR(block.localScale.x, 0.75f, 1e-5f);
  e.Step(0.2);
  EXPECT_EQ(block.localPosition, vec3(0, 0, 0));
  EXPECT_EQ(block.localScale, vec3(1, 1, 1));
  EXPECT_EQ(e.tweens.activeCount(), 0u);
}

TEST_F(TweenAnimationTest, RestartingMidWayStartsOverAndAnotherIdentifierCancelsIt) {
  e.tweens.Restart(block, "in");
  e.Step(0.2);
  e.tweens.Restart(block, "in");
  EXPECT_EQ(block.localPosition, vec3(0, -500, 0));
  EXPECT_EQ(e.tweens.activeCount(), 2u) << "the first run was replaced, not doubled";
  e.Step(0.2);
  // Cancels both "in" tweens, though "out" has no scale of its own. The scale therefore keeps the
  // 0.75 it had after 0.2 s.
  e.tweens.Restart(block, "out");
  EXPECT_EQ(e.tweens.activeCount(), 1u) << "a slide out cancels the slide in under way";
  StepFrames(e, 30);
  EXPECT_EQ(block.localPosition, vec3(800, 0, 0));
  EXPECT_NEAR(block.localScale.x, 0.75f, 1e-5f) << "the cancelled scale stays where it stood";
}

// A held slide out waits at its start for its delay, and a slide in during the wait cancels it.
TEST_F(TweenAnimationTest, ADelayedTweenHoldsAtItsStartAndASlideInCancelsIt) {
  auto& anim = *block.GetComponent<engine::TweenAnimation>();
  anim.presets[1].delay = 1.0f;
  e.tweens.Restart(block, "out");
  e.Step(0.9);
  EXPECT_EQ(block.localPosition, vec3(0, 0, 0)) << "still held";
  e.Step(0.3);
  EXPECT_NEAR(block.localPosition.x, 400.0f, 1e-2f) << "0.2 s of its 0.4 s after the hold";
  e.tweens.Restart(block, "out");
  // Halfway through the 1 s delay. The 60 frames below last about 1.33 s, longer than the 0.5 s of
  // waiting and 0.4 s of sliding still to come, so a surviving slide out would show.
  e.Step(0.5);
  e.tweens.Restart(block, "in");
  StepFrames(e, 60);
  EXPECT_EQ(block.localPosition, vec3(0, 0, 0)) << "the held slide out never came";
}

TEST_F(TweenAnimationTest, UnknownIdentifierOrMissingComponentIsReported) {
  e.tweens.Restart(block, "sideways");
  EXPECT_TRUE(e.log.Contains("sideways"));
  EXPECT_EQ(block.localPosition, vec3(123, 456, 0));
  auto& bare = e.CreateObject("bare");
  e.tweens.Restart(bare, "in");
  EXPECT_TRUE(e.log.Contains("bare"));
  EXPECT_EQ(e.tweens.activeCount(), 0u);
}

TEST_F(TweenAnimationTest, ConfiguredTweensDieWithTheirObject) {
  e.tweens.Restart(block, "in");
  e.Destroy(block);
  e.Step(kFrame);
  EXPECT_EQ(e.tweens.activeCount(), 0u);
  // Runs past the 0.4 s the tweens would have lasted; one still alive would write to the destroyed
  // block.
  StepFrames(e, 30);
}

} // namespace

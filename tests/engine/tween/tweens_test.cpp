/*
 * Checks the tween system: end states, rotation paths, eases, loops, timing, and what ends a tween
 * early. The engine tests create an object, start a tween on it, advance the game clock with Step
 * or StepFrames and then read the object's fields or the tween's handle. A frame is 1/45 s, which
 * the frame counts below depend on. A tween reads its start value when it begins, not when it is
 * created, and ends with the object that owns it.
 */
#include "engine/core/scene_manager.hpp"
#include "engine/tween/tweens.hpp"

#include <gtest/gtest.h>

#include "tests/engine/engine_test_support.hpp"

namespace {

using engine::quat;
using engine::vec3;
using engine_tests::ExpectNear;
using engine_tests::kFrame;
using engine_tests::QuietEngine;
using engine_tests::StepFrames;

// Same orientation (either sign of the quaternion).
void ExpectSameRotation(quat a, quat b, float eps = 1e-4f) {
  // q and -q describe the same orientation, hence the absolute value. The dot product is the
  // cosine of half the angle between the two, so the default tolerance lets through about 1.6
  // degrees and 1e-6 about 0.16 degrees.
  EXPECT_NEAR(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f, eps);
}

// ---- end states ----

struct EndCase {
  // Also becomes the name of the generated test, so it must be unique and made of letters, digits
  // and underscores.
  const char* label;
  // Sets the target (a child of a moved, turned parent) up, starts the tween.
  void (*start)(engine::Tweens&, engine::SceneObject&);
  // Runs once the tween is over and must find the exact place where it should have left the
  // target.
  void (*check)(const engine::SceneObject&);
};

class TweenEndState : public testing::TestWithParam<EndCase> {};

TEST_P(TweenEndState, ReachesItsTargetAndStops) {
  const EndCase c = GetParam();
  QuietEngine e;
  auto& parent = e.CreateObject("parent");
  // The parent is moved and turned so that local and world values differ; a tween that mixed them
  // up would end in the wrong place.
  parent.localPosition = {10, 0, 0};
  parent.SetLocalEulerAngles({0, 90, 0});
  auto& target = parent.CreateChild("target");
  target.localPosition = {1, 2, 3};
  c.start(e.tweens, target);
  EXPECT_EQ(e.tweens.activeCount(), 1u);
  StepFrames(e, 30); // 0.5 s tweens are over after 23 frames
  EXPECT_EQ(e.tweens.activeCount(), 0u);
  c.check(target);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, TweenEndState,
    testing::Values(
        EndCase{"LocalMoveY_keeps_x_and_z",
                [](engine::Tweens& t, engine::SceneObject& o) { t.LocalMoveY(o, 7.0f, 0.5f); },
                [](const engine::SceneObject& o) {
                  // The target began at (1, 2, 3), and only y may change.
                  ExpectNear(o.localPosition, {1, 7, 3});
                }},
        EndCase{"LocalMove",
                [](engine::Tweens& t, engine::SceneObject& o) {
                  t.LocalMove(o, {4, 5, 6}, 0.5f);
                },
                [](const engine::SceneObject& o) {
                  ExpectNear(o.localPosition, {4, 5, 6});
                }},
        EndCase{"Move_to_a_world_position",
                [](engine::Tweens& t, engine::SceneObject& o) {
                  t.Move(o, {-3, 2, 8}, 0.5f);
                },
                [](const engine::SceneObject& o) {
                  ExpectNear(o.WorldPosition(), {-3, 2, 8});
                }},
        EndCase{"Rotate_world_shortest_way",
                [](engine::Tweens& t, engine::SceneObject& o) {
                  // The angles are in world space. Under a parent turned by 90 degrees the local
                  // rotation must come out different for the world rotation to match.
                  t.Rotate(o, {0, 10, 30}, 0.5f, engine::RotateMode::Fast);
                },
                [](const engine::SceneObject& o) {
                  ExpectSameRotation(o.WorldRotation(), engine::QuatFromEuler({0, 10, 30}));
                }},
        EndCase{"LocalRotate_full_turn_beyond_360",
                [](engine::Tweens& t, engine::SceneObject& o) {
                  o.SetLocalEulerAngles({0, 0, 0});
                  t.LocalRotate(o, {0, 360, 0}, 0.5f, engine::RotateMode::FastBeyond360);
                },
                [](const engine::SceneObject& o) {
                  // A full turn ends where it began, so this shows the end state only; the path is
                  // checked further down. The quaternion is written w first.
                  ExpectSameRotation(o.localRotation, quat(1, 0, 0, 0));
                }},
        EndCase{"Scale",
                [](engine::Tweens& t, engine::SceneObject& o) {
                  t.Scale(o, {2, 3, 4}, 0.5f);
                },
                [](const engine::SceneObject& o) {
                  ExpectNear(o.localScale, {2, 3, 4});
                }},
        EndCase{"PunchScale_returns_to_its_start",
                [](engine::Tweens& t, engine::SceneObject& o) {
                  // Starts from a scale other than 1 to show that the punch returns to the start
                  // value and not to a fixed size.
                  o.localScale = vec3(1.5f);
                  t.PunchScale(o, vec3(0.3f), 0.5f, 10, 1.0f);
                },
                [](const engine::SceneObject& o) { ExpectNear(o.localScale, vec3(1.5f), 1e-5f); }}),
    [](const testing::TestParamInfo<EndCase>& info) { return std::string(info.param.label); });

// ---- rotation paths: halfway through a linear turn about y ----

TEST(Tweens, RotateModesTakeTheShortestWayOrTheFullAngle) {
  struct Case {
    const char* label;
    float fromY;
    float toY;
    engine::RotateMode mode;
    float halfwayY;
  };
  // Fast picks the smaller angle: 350 to 10 is +20, halfway 360 or 0, and 0 to 270 is -90, halfway
  // -45. FastBeyond360 takes the numbers literally: 0 to 270 is halfway at 135. Two turns are at
  // 360 halfway, which looks like no movement, so the check after the loop looks at a quarter of
  // the way.
  const Case cases[] = {
      {"shortest way across 0", 350, 10, engine::RotateMode::Fast, 0},
      {"shortest way backwards", 0, 270, engine::RotateMode::Fast, -45},
      {"full angle forwards", 0, 270, engine::RotateMode::FastBeyond360, 135},
      {"a whole turn", 0, 360, engine::RotateMode::FastBeyond360, 180},
      {"360 the short way is no turn", 0, 360, engine::RotateMode::Fast, 0},
      {"two turns", 0, 720, engine::RotateMode::FastBeyond360, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    QuietEngine e;
    auto& o = e.CreateObject("o");
    o.SetLocalEulerAngles({0, c.fromY, 0});
    e.tweens.Rotate(o, {0, c.toY, 0}, 1.0f, c.mode).SetEase(engine::Ease::Linear);
    e.Step(0.5);
    ExpectSameRotation(o.WorldRotation(), engine::QuatFromEuler({0, c.halfwayY, 0}));
    e.Step(0.5);
    ExpectSameRotation(o.WorldRotation(), engine::QuatFromEuler({0, c.toY, 0}));
  }
  // A quarter of two whole turns is half a turn: the turn really goes round.
  QuietEngine e;
  auto& o = e.CreateObject("o");
  e.tweens.Rotate(o, {0, 720, 0}, 1.0f, engine::RotateMode::FastBeyond360)
      .SetEase(engine::Ease::Linear);
  e.Step(0.25);
  ExpectSameRotation(o.WorldRotation(), engine::QuatFromEuler({0, 180, 0}));
}

TEST(Tweens, IncrementalRotationLoopEndsAtTheStartPlusEveryLoopsTurn) {
  // The dice roll: 15 loops of 0.08 s, each turning by the same delta once more.
  QuietEngine e;
  auto& dice = e.CreateObject("dice");
  const vec3 start{10, 20, 30};
  const vec3 delta{30, -40, 50};
  dice.SetLocalEulerAngles(start);
  // Each loop starts where the last one ended and adds the same angles, so x runs from 10 to 40 in
  // the first loop and to 10 + 15 * 30 = 460 after all fifteen.
  e.tweens.Rotate(dice, start + delta, 0.08f, engine::RotateMode::Fast)
      .SetLoops(15, engine::LoopType::Incremental)
      .SetEase(engine::Ease::Linear);
  e.Step(0.08);
  ExpectSameRotation(dice.localRotation, engine::QuatFromEuler(start + delta));
  // Half of the second loop, so one and a half deltas from the start.
  e.Step(0.04);
  ExpectSameRotation(dice.localRotation, engine::QuatFromEuler(start + 1.5f * delta));
  StepFrames(e, 48); // 0.12 s + 48 frames: a hair before 1.2 s
  EXPECT_EQ(e.tweens.activeCount(), 1u);
  StepFrames(e, 2);
  EXPECT_EQ(e.tweens.activeCount(), 0u);
  ExpectSameRotation(dice.localRotation, engine::QuatFromEuler(start + 15.0f * delta));
}

TEST(Tweens, IncrementalRotationLoopAtTheFrameRateEndsOnTheFrameItsTimeIsUp) {
  QuietEngine e;
  auto& dice = e.CreateObject("dice");
  const vec3 delta{90, 0, 90};
  e.tweens.Rotate(dice, delta, 0.08f, engine::RotateMode::Fast)
      .SetLoops(15, engine::LoopType::Incremental);
  // 15 loops of 0.08 s take 1.2 s, which is 54 frames of 1/45 s. Adding up 54 rounded steps can
  // land a hair beside 1.2, and the tween must still end on frame 54 and not a frame later.
  StepFrames(e, 53);
  EXPECT_EQ(e.tweens.activeCount(), 1u);
  e.Step(kFrame); // frame 54 = 1.2 s
  EXPECT_EQ(e.tweens.activeCount(), 0u);
  ExpectSameRotation(dice.localRotation, engine::QuatFromEuler(15.0f * delta));
}

TEST(Tweens, OneSecondTweenEndsOnThe45thFrame) {
  QuietEngine e;
  auto& o = e.CreateObject("o");
  const engine::TweenHandle h = e.tweens.LocalMoveY(o, 1.0f, 1.0f);
  // 44 frames are about 0.98 s, so the tween is just short of its end.
  StepFrames(e, 44);
  EXPECT_TRUE(e.tweens.IsActive(h));
  EXPECT_LT(o.localPosition.y, 1.0f);
  e.Step(kFrame);
  EXPECT_FALSE(e.tweens.IsActive(h));
  // Compared exactly: the last step must leave the target value itself, not something close to it.
  EXPECT_EQ(o.localPosition.y, 1.0f);
}

// ---- eases ----

TEST(Tweens, EaseShapesTheWayAndTheDefaultIsOutQuad) {
  struct Case {
    const char* label;
    bool setEase;
    engine::Ease ease;
    float atHalf;
  };
  // Values at half time: OutQuad gives 1 - 0.5 * 0.5 = 0.75, InQuad 0.5 * 0.5 = 0.25, OutCubic 1 -
  // 0.125 = 0.875, and the symmetric InOut eases 0.5. The first row never sets its ease, so Linear
  // there is only a filler and 0.75 shows that OutQuad applies.
  const Case cases[] = {{"default", false, engine::Ease::Linear, 0.75f},
                        {"Linear", true, engine::Ease::Linear, 0.5f},
                        {"InQuad", true, engine::Ease::InQuad, 0.25f},
                        {"InOutQuad", true, engine::Ease::InOutQuad, 0.5f},
                        {"OutCubic", true, engine::Ease::OutCubic, 0.875f},
                        {"InOutSine", true, engine::Ease::InOutSine, 0.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    QuietEngine e;
    auto& o = e.CreateObject("o");
    auto ref = e.tweens.LocalMoveY(o, 1.0f, 1.0f);
    if (c.setEase)
      ref.SetEase(c.ease);
    e.Step(0.5);
    EXPECT_NEAR(o.localPosition.y, c.atHalf, 1e-5f);
    e.Step(0.5);
    EXPECT_FLOAT_EQ(o.localPosition.y, 1.0f);
  }
}

TEST(Tweens, EveryEaseStartsAtZeroAndEndsAtOne) {
  for (auto ease :
       {engine::Ease::Linear, engine::Ease::OutQuad, engine::Ease::InQuad, engine::Ease::InOutQuad,
        engine::Ease::OutCubic, engine::Ease::InOutSine, engine::Ease::OutBack}) {
    EXPECT_NEAR(engine::Evaluate(ease, 0.0f), 0.0f, 1e-6f);
    EXPECT_NEAR(engine::Evaluate(ease, 1.0f), 1.0f, 1e-6f);
    EXPECT_NEAR(engine::Evaluate(ease, 2.0f), 1.0f, 1e-6f) << "clamped";
  }
  // Only the time is clamped to 1, not the result: OutBack has to rise above its end value before
  // it settles there.
  EXPECT_GT(engine::Evaluate(engine::Ease::OutBack, 0.7f), 1.0f) << "overshoots";
}

// ---- punch ----

TEST(Tweens, PunchSwingsOutByAboutThePunchAndComesBack) {
  QuietEngine e;
  auto& o = e.CreateObject("o");
  e.tweens.PunchScale(o, vec3(0.5f), 1.0f, 1, 1.0f);
  e.Step(0.5);
  ExpectNear(o.localScale, vec3(1.5f), 1e-4f); // one swing peaks halfway
  float widest = 0.0f;
  QuietEngine e2;
  auto& p = e2.CreateObject("p");
  // With elasticity 0 the scale swings only towards the punch, between 1 and about 1.2. It is
  // sampled once a frame and a peak can fall between two samples, so the check below asks only for
  // more than 1.1.
  e2.tweens.PunchScale(p, vec3(0.2f), 0.5f, 10, 0.0f);
  for (int i = 0; i < 30; ++i) {
    e2.Step(kFrame);
    EXPECT_GE(p.localScale.x, 1.0f - 1e-6f) << "no elasticity: never below the start";
    widest = std::max(widest, p.localScale.x);
  }
  EXPECT_GT(widest, 1.1f);
  ExpectNear(p.localScale, vec3(1.0f), 1e-6f);
}

// ---- loops ----

TEST(Tweens, LoopTypesEndWhereTheirLastLoopEnds) {
  struct Case {
    const char* label;
    int loops;
    engine::LoopType type;
    float endY;
  };
  // A restarted loop runs from 0 to 1 each time. Yoyo turns round on every second loop, so an even
  // count ends at 0 and an odd one at 1. Incremental climbs by 1 per loop, to 4 after four.
  const Case cases[] = {{"restart x3", 3, engine::LoopType::Restart, 1.0f},
                        {"yoyo x2 comes back", 2, engine::LoopType::Yoyo, 0.0f},
                        {"yoyo x3", 3, engine::LoopType::Yoyo, 1.0f},
                        {"incremental x4", 4, engine::LoopType::Incremental, 4.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    QuietEngine e;
    auto& o = e.CreateObject("o");
    const engine::TweenHandle h =
        e.tweens.LocalMoveY(o, 1.0f, 0.2f).SetLoops(c.loops, c.type).SetEase(engine::Ease::Linear);
    // A loop takes two steps of 0.1 s, so this stops one step before the end: 5 of 6 steps for
    // three loops.
    for (int i = 0; i < c.loops * 2 - 1; ++i)
      e.Step(0.1);
    EXPECT_TRUE(e.tweens.IsActive(h));
    e.Step(0.1);
    EXPECT_FALSE(e.tweens.IsActive(h));
    EXPECT_NEAR(o.localPosition.y, c.endY, 1e-4f);
  }
}

TEST(Tweens, EndlessLoopsAreStillRunningAfterALongTime) {
  QuietEngine e;
  auto& water = e.CreateObject("water");
  auto& spinner = e.CreateObject("spinner");
  // A loop count of -1 never runs out.
  const engine::TweenHandle bob =
      e.tweens.LocalMoveY(water, 0.3f, 2.0f).SetLoops(-1, engine::LoopType::Yoyo);
  const engine::TweenHandle spin =
      e.tweens.Rotate(spinner, {0, 90, 0}, 0.5f).SetLoops(-1, engine::LoopType::Incremental);
  StepFrames(e, 45 * 60 * 10); // ten minutes
  EXPECT_TRUE(e.tweens.IsActive(bob));
  EXPECT_TRUE(e.tweens.IsActive(spin));
  // Yoyo must stay between its two ends however many loops have passed; a drifting phase or start
  // value would leave this range.
  EXPECT_GE(water.localPosition.y, 0.0f);
  EXPECT_LE(water.localPosition.y, 0.3f + 1e-4f);
  EXPECT_TRUE(std::isfinite(glm::length(spinner.localRotation)));
  const float before = water.localPosition.y;
  StepFrames(e, 10);
  EXPECT_NE(water.localPosition.y, before) << "still moving";
}

TEST(Tweens, EndlessIncrementalSpinStaysExactAfterManyTurns) {
  QuietEngine e;
  auto& coin = e.CreateObject("coin");
  e.tweens.Rotate(coin, {0, 90, 0}, 0.5f)
      .SetLoops(-1, engine::LoopType::Incremental)
      .SetEase(engine::Ease::Linear);
  // 200,001 loops of a quarter turn: 18 million degrees, far past a float's whole numbers.
  for (int i = 0; i < 200001; ++i)
    e.Step(0.5);
  // 200,001 is one more than a multiple of 4, so the coin must stand at one quarter turn. The
  // tight tolerance would catch an angle that lost precision while it grew.
  ExpectSameRotation(coin.localRotation, engine::QuatFromEuler({0, 90, 0}), 1e-6f);
  e.Step(0.25);
  ExpectSameRotation(coin.localRotation, engine::QuatFromEuler({0, 135, 0}), 1e-6f);
}

// ---- time ----

TEST(Tweens, PausedGameClockFreezesTweens) {
  QuietEngine e;
  auto& o = e.CreateObject("o");
  e.tweens.LocalMoveY(o, 1.0f, 1.0f);
  StepFrames(e, 10);
  const float y = o.localPosition.y;
  // Frames go on but game time does not, so the 100 frames below count for nothing. The 10 before
  // and 35 after make the 45 that a one-second tween needs.
  e.time.timeScale = 0.0f;
  StepFrames(e, 100);
  EXPECT_EQ(o.localPosition.y, y);
  e.time.timeScale = 1.0f;
  StepFrames(e, 35);
  EXPECT_EQ(o.localPosition.y, 1.0f);
}

TEST(Tweens, DelayHoldsTheStartAndTheStartValueIsReadWhenItBegins) {
  QuietEngine e;
  auto& o = e.CreateObject("o");
  e.tweens.LocalMoveY(o, 1.0f, 0.5f).SetDelay(0.5f).SetEase(engine::Ease::Linear);
  e.Step(0.25);
  o.localPosition.y = -1.0f; // moved by something else before the tween begins
  // Completes the 0.5 s delay, and the tween begins from -1. A start value read at creation would
  // be 0 and would give 0.5, not 0, at the halfway check.
  e.Step(0.25);
  e.Step(0.25);
  EXPECT_NEAR(o.localPosition.y, 0.0f, 1e-4f) << "halfway from -1 to 1";
  e.Step(0.25);
  EXPECT_NEAR(o.localPosition.y, 1.0f, 1e-5f);
}

TEST(Tweens, KillStopsWhereItStandsOrCompletes) {
  QuietEngine e;
  auto& a = e.CreateObject("a");
  auto& b = e.CreateObject("b");
  const engine::TweenHandle ha = e.tweens.LocalMoveY(a, 1.0f, 1.0f);
  const engine::TweenHandle hb = e.tweens.LocalMoveY(b, 1.0f, 1.0f);
  StepFrames(e, 5);
  const float y = a.localPosition.y;
  // A plain Kill leaves the value where it is; with true the tween first jumps to its end value.
  // Either way the handle is no longer active.
  e.tweens.Kill(ha);
  e.tweens.Kill(hb, true);
  EXPECT_FALSE(e.tweens.IsActive(ha));
  EXPECT_EQ(b.localPosition.y, 1.0f);
  StepFrames(e, 10);
  EXPECT_EQ(a.localPosition.y, y);
  e.tweens.Kill(ha); // twice, and an unknown one: harmless
  e.tweens.Kill(engine::TweenHandle{424242});
}

TEST(Tweens, ZeroDurationJumpsToTheEndInTheNextFrame) {
  QuietEngine e;
  auto& o = e.CreateObject("o");
  e.tweens.Scale(o, vec3(3.0f), 0.0f);
  // Creating the tween writes nothing, even with a duration of 0; the next step applies the end
  // value.
  EXPECT_EQ(o.localScale, vec3(1.0f));
  e.Step(kFrame);
  EXPECT_EQ(o.localScale, vec3(3.0f));
  EXPECT_EQ(e.tweens.activeCount(), 0u);
}

// ---- a tween dies with its target ----

TEST(Tweens, TweenDiesWithItsTargetOrAnAncestorOfIt) {
  struct Case {
    const char* label;
    bool destroyParent;
  };
  for (const Case c : {Case{"target", false}, Case{"parent", true}}) {
    SCOPED_TRACE(c.label);
    QuietEngine e;
    auto& parent = e.CreateObject("parent");
    auto& target = parent.CreateChild("target");
    auto& other = e.CreateObject("other");
    // Loops for ever so that it cannot finish by itself; only the destruction can end it. The
    // tween on the other object still has most of its second left when it is checked.
    const engine::TweenHandle h = e.tweens.LocalMoveY(target, 1.0f, 1.0f).SetLoops(-1);
    const engine::TweenHandle kept = e.tweens.LocalMoveY(other, 1.0f, 1.0f);
    StepFrames(e, 3);
    e.Destroy(c.destroyParent ? parent : target);
    EXPECT_TRUE(e.tweens.IsActive(h)) << "until the end of the frame";
    e.Step(kFrame);
    EXPECT_FALSE(e.tweens.IsActive(h));
    EXPECT_TRUE(e.tweens.IsActive(kept));
    StepFrames(e, 10); // a dangling target would be written to here
  }
}

TEST(Tweens, TweensDieWithTheirTargetsAtASceneLoad) {
  QuietEngine e;
  e.scenes.Register("next", 1, [](engine::Engine&) {});
  auto& o = e.CreateObject("o");
  auto& kept = e.CreateObject("kept");
  // Keeps this object across the load, and its tween with it. Both tweens last 5 s, so neither can
  // end on its own within the one frame that is stepped.
  e.DontDestroyOnLoad(kept);
  e.tweens.Scale(o, vec3(2.0f), 5.0f);
  const engine::TweenHandle survives = e.tweens.Scale(kept, vec3(2.0f), 5.0f);
  e.scenes.LoadScene("next");
  e.Step(kFrame);
  EXPECT_EQ(e.tweens.activeCount(), 1u);
  EXPECT_TRUE(e.tweens.IsActive(survives));
}

} // namespace

// ---- a value of a component ----

struct Counter : engine::Component {
  float shown = 0.0f;
};

TEST(Tweens, ValueTweenMovesAComponentsFloatAndDiesWithItsOwner) {
  QuietEngine e;
  auto& o = e.CreateObject("counter");
  Counter& c = o.AddComponent<Counter>();
  c.shown = 100.0f;
  // The tween writes straight into the component's field, so it is given the owning object as
  // well: when that object is destroyed, the field goes too and the tween must stop.
  e.tweens.Value(o, c.shown, 200.0f, 1.0f).SetEase(engine::Ease::Linear);
  e.Step(0.25);
  // A quarter of the way from 100 to 200.
  EXPECT_NEAR(c.shown, 125.0f, 1e-3f) << "read from where it stood when it began";
  e.Step(0.25);
  EXPECT_NEAR(c.shown, 150.0f, 1e-3f);
  EXPECT_EQ(o.localPosition, vec3(0.0f)) << "the object itself does not move";
  e.Destroy(o);
  e.Step(0.25);
  EXPECT_EQ(e.tweens.activeCount(), 0u) << "the value went with its owner; nothing writes it";
}

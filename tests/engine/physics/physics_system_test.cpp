#include "engine/physics/physics_system.hpp"

#include <gtest/gtest.h>

#include "engine/physics/box_collider.hpp"
#include "tests/engine/engine_test_support.hpp"

namespace {

using engine::vec3;
using engine_tests::Journal;
using engine_tests::kFrame;
using engine_tests::QuietEngine;
using engine_tests::Recorder;
using engine_tests::StepFrames;

// A reading zone (trigger) and a dice (solid) that can be placed apart or together.
struct World {
  // Callers hold the returned reference, so they can change the collider later in the test.
  engine::BoxCollider& AddBox(engine::SceneObject& o, bool trigger, vec3 size = vec3(1.0f)) {
    auto& c = o.AddComponent<engine::BoxCollider>();
    c.isTrigger = trigger;
    c.size = size;
    return c;
  }
  // Declared before the engine so that it is destroyed after it: recorders still write to the
  // journal while the engine is torn down.
  Journal j;
  QuietEngine e;
  engine::SceneObject& zone = e.CreateObject("zone");
  // Two units wide, so it reaches 1 from its centre; the dice below reaches 0.5.
  engine::BoxCollider& zoneBox = AddBox(zone, true, vec3(2.0f));
  Recorder& zoneRec = zone.AddComponent<Recorder>(j, "zone");
  engine::SceneObject& dice = e.CreateObject("dice");
  engine::BoxCollider& diceBox = AddBox(dice, false);
  Recorder& diceRec = dice.AddComponent<Recorder>(j, "dice");
};

// Inheriting World gives each test a fresh engine and lets it use the members by their bare names.
class PhysicsTest : public testing::Test, public World {};

TEST_F(PhysicsTest, FiftyStepsASecondEachReportingTheStayToBothSides) {
  StepFrames(e, 45);
  EXPECT_EQ(e.physics.stepsTaken(), 50);
  EXPECT_EQ(zoneRec.triggerStays, 50);
  EXPECT_EQ(diceRec.triggerStays, 50);
  EXPECT_EQ(zoneRec.lastOther, &diceBox);
  EXPECT_EQ(diceRec.lastOther, &zoneBox);
  // The first frame already holds one physics step, which reports a stay but comes too early for
  // FixedUpdate, hence 49 and not 50.
  EXPECT_EQ(zoneRec.fixedUpdates, 49) << "FixedUpdate from the frame after Start on";
}

TEST_F(PhysicsTest, PausedTimeRunsNoPhysicsStepAndResumesWithoutCatchingUp) {
  StepFrames(e, 45);
  e.time.timeScale = 0.0f;
  StepFrames(e, 45);
  EXPECT_EQ(e.physics.stepsTaken(), 50);
  EXPECT_EQ(zoneRec.triggerStays, 50);
  e.time.timeScale = 1.0f;
  StepFrames(e, 45);
  // 50 steps before the pause and 50 after it; the paused second is not made up.
  EXPECT_EQ(e.physics.stepsTaken(), 100);
}

TEST(PhysicsSystem, StayIsReportedOnlyForOverlappingEnabledActiveColliders) {
  struct Case {
    const char* label;
    // A plain function pointer is enough because the lambdas capture nothing and get the world as
    // an argument.
    void (*arrange)(World&);
    int zoneStays;
    int diceStays;
  };
  // Contact is at 1 + 0.5 = 1.5 between centres. The offset centre puts the box at 5 - 4.5 = 0.5,
  // inside the zone although its object is far off. Scaled by 3, the dice reaches 1.5, so 1 + 1.5
  // = 2.5 covers the distance of 2.4, which the unscaled dice would not.
  const Case cases[] = {
      {"apart",
       [](World& t) {
         t.dice.localPosition = {5, 0, 0};
       },
       0, 0},
      {"touching faces",
       [](World& t) {
         t.dice.localPosition = {1.5f, 0, 0};
       },
       5, 5},
      {"collider off", [](World& t) { t.diceBox.SetEnabled(false); }, 0, 0},
      {"trigger off", [](World& t) { t.zoneBox.SetEnabled(false); }, 0, 0},
      {"dice hidden", [](World& t) { t.dice.SetActive(false); }, 0, 0},
      {"both triggers", [](World& t) { t.diceBox.isTrigger = true; }, 5,
       5}, // each as the trigger once
      {"both solid", [](World& t) { t.zoneBox.isTrigger = false; }, 0, 0},
      {"offset centre",
       [](World& t) {
         t.dice.localPosition = {5, 0, 0};
         t.diceBox.center = {-4.5f, 0, 0};
       },
       5, 5},
      {"grown by the object's scale",
       [](World& t) {
         t.dice.localPosition = {2.4f, 0, 0};
         t.dice.localScale = vec3(3.0f);
       },
       5, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    World t;
    c.arrange(t);
    StepFrames(t.e, 5); // 0.111 s: five steps
    EXPECT_EQ(t.e.physics.stepsTaken(), 5);
    EXPECT_EQ(t.zoneRec.triggerStays, c.zoneStays);
    EXPECT_EQ(t.diceRec.triggerStays, c.diceStays);
  }
}

TEST_F(PhysicsTest, ColliderOnTheTriggersOwnObjectIsNotAnOverlap) {
  // Takes the dice out, so the zone's own second collider is the only one left for the trigger to
  // meet.
  dice.SetActive(false);
  zone.AddComponent<engine::BoxCollider>();
  StepFrames(e, 5);
  EXPECT_EQ(zoneRec.triggerStays, 0);
}

TEST_F(PhysicsTest, LongStallRunsAtMostTheCapAndThenTheClockJumps) {
  // Five seconds would need 250 steps of 0.02 s.
  e.Step(5.0);
  EXPECT_EQ(e.physics.stepsTaken(), engine::PhysicsSystem::kMaxStepsPerFrame);
  e.Step(kFrame);
  // A frame of 0.0222 s plus a leftover of less than one step can hold at most two steps; a
  // backlog from the stall would show up as more.
  EXPECT_LE(e.physics.stepsTaken(), engine::PhysicsSystem::kMaxStepsPerFrame + 2);
  // The fixed clock may trail the frame clock by up to one step; the tiny extra allows for
  // rounding.
  EXPECT_NEAR(e.time.fixedTime, e.time.time, 0.02 + 1e-9);
}

TEST_F(PhysicsTest, DestroyedColliderLeavesThePhysicsWorld) {
  StepFrames(e, 1);
  e.Destroy(diceBox);
  // The removal takes effect by the end of this frame, so the counts are taken only after it.
  e.Step(kFrame);
  const size_t before = e.physics.colliders().size();
  const int stays = zoneRec.triggerStays;
  StepFrames(e, 5);
  EXPECT_EQ(zoneRec.triggerStays, stays);
  // Only the zone's collider remains.
  EXPECT_EQ(before, 1u);
}

TEST_F(PhysicsTest, TriggerHandlerMayDestroyWhatItTouches) {
  // The zone removes the dice it reads; the destroy waits for the end of the frame.
  struct Eater : engine::Component {
    // Called while the physics step is still working through its pairs, so the other object has to
    // stay alive until the step is over.
    void OnTriggerStay(engine::BoxCollider& other) override {
      engine().Destroy(other.gameObject());
    }
  };
  zone.AddComponent<Eater>();
  StepFrames(e, 3);
  EXPECT_EQ(e.Find("dice"), nullptr);
  EXPECT_EQ(e.physics.colliders().size(), 1u);
}

// ---- ray casts ----

TEST(PhysicsSystem, RaycastFindsTheNearestSolidColliderAlongTheRay) {
  QuietEngine e;
  // Makes a unit cube on the z axis; its near face is at z + 0.5 as seen from the origin.
  auto make = [&](const char* name, float z, bool trigger) -> engine::BoxCollider& {
    auto& o = e.CreateObject(name);
    o.localPosition = {0, 0, z};
    auto& c = o.AddComponent<engine::BoxCollider>();
    c.isTrigger = trigger;
    return c;
  };
  auto& far = make("far", -10, false);
  auto& near = make("near", -4, false);
  auto& zone = make("zone", -2, true);
  // Closest to the origin in z, but shifted to span 2.5 to 3.5 in x, so the ray passes it by.
  make("aside", -1, false).gameObject().localPosition.x = 3;
  const engine::Ray ray{{0, 0, 0}, {0, 0, -1}};

  // Triggers are left out by default: the zone's face at -1.5 is closer, yet the hit is the near
  // cube at -4 + 0.5 = -3.5.
  auto hit = e.physics.Raycast(ray);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, &near);
  EXPECT_NEAR(hit->distance, 3.5f, 1e-4f);
  EXPECT_NEAR(hit->point.z, -3.5f, 1e-4f);

  auto withTriggers = e.physics.Raycast(ray, true);
  ASSERT_TRUE(withTriggers);
  EXPECT_EQ(withTriggers->collider, &zone);

  // Turning off the collider and deactivating the object are two separate ways out of a ray cast;
  // each is tried on the cube that would be hit next.
  near.SetEnabled(false);
  EXPECT_EQ(e.physics.Raycast(ray)->collider, &far);
  far.gameObject().SetActive(false);
  EXPECT_FALSE(e.physics.Raycast(ray));
  EXPECT_FALSE(e.physics.Raycast(engine::Ray{{0, 0, 0}, {0, 0, 1}})) << "nothing behind";
}

} // namespace

// ---- what a step skips ----

namespace {

// Moves another object when it receives a stay: game code inside the trigger tests.
class Pusher : public engine::Component {
public:
  // While this is null the handler does nothing, so a test can let things rest first and set it
  // later.
  engine::SceneObject* push = nullptr;
  vec3 to{0.0f};
  void OnTriggerStay(engine::BoxCollider&) override {
    if (push)
      push->localPosition = to;
  }
};

TEST_F(PhysicsTest, AColliderThatMovesAfterLongRestIsSeenAtTheNextStep) {
  // Each way of moving the dice out of the zone and back, after a second at rest each time.
  struct Case {
    const char* label;
    void (*away)(World&);
    void (*back)(World&);
  };
  // Covers each input to a box's place in the world: the object's position, the collider's own
  // centre, and the trigger's side of the pair. In the last case the zone shrinks to a half size
  // of 0.1 and rises to 3, clear of the dice that ends at 0.5. Its rotation is not undone on the
  // way back, as the turned zone still surrounds the dice.
  const Case cases[] = {
      {"its own position", [](World& w) { w.dice.localPosition = vec3(10.0f, 0.0f, 0.0f); },
       [](World& w) { w.dice.localPosition = vec3(0.0f); }},
      {"its box's centre", [](World& w) { w.diceBox.center = vec3(0.0f, 10.0f, 0.0f); },
       [](World& w) { w.diceBox.center = vec3(0.0f); }},
      {"the trigger's rotation and scale",
       [](World& w) {
         w.zone.localScale = vec3(0.1f);
         w.zone.SetLocalEulerAngles(vec3(0.0f, 45.0f, 0.0f));
         w.zone.localPosition = vec3(0.0f, 3.0f, 0.0f);
       },
       [](World& w) {
         w.zone.localScale = vec3(1.0f);
         w.zone.localPosition = vec3(0.0f);
       }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.label);
    World w;
    StepFrames(w.e, 45); // at rest, overlapping
    EXPECT_EQ(w.zoneRec.triggerStays, 50);
    k.away(w);
    // A full second apart, so the pair has settled into the separated state before it is brought
    // together again.
    StepFrames(w.e, 45);
    EXPECT_EQ(w.zoneRec.triggerStays, 50) << "apart: no stay";
    EXPECT_EQ(w.diceRec.triggerStays, 50);
    k.back(w);
    w.e.Step(kFrame); // one physics step in this frame
    EXPECT_EQ(w.zoneRec.triggerStays, 51) << "together again from the next step";
    EXPECT_EQ(w.diceRec.triggerStays, 51);
  }
}

TEST_F(PhysicsTest, AColliderCarriedByItsParentIsSeen) {
  auto& cup = e.CreateObject("cup");
  cup.localPosition = vec3(20.0f, 0.0f, 0.0f);
  auto& inner = cup.CreateChild("die in cup");
  auto& innerBox = inner.AddComponent<engine::BoxCollider>();
  auto& innerRec = inner.AddComponent<Recorder>(j, "inner");
  StepFrames(e, 45);
  EXPECT_EQ(innerRec.triggerStays, 0);
  // The child's local position stays the same, so its move shows only in the world position it
  // gets through the parent. At 0.5 its cube lies inside the zone's reach of 1.
  cup.localPosition = vec3(0.5f, 0.0f, 0.0f); // only the parent moves
  e.Step(kFrame);
  EXPECT_EQ(innerRec.triggerStays, 1);
  EXPECT_EQ(innerRec.lastOther, &zoneBox);
  EXPECT_EQ(zoneRec.lastOther, &innerBox);
}

TEST(PhysicsSystem, AnObjectMovedByAHandlerIsSeenByTheTriggersTestedAfterIt) {
  // Zone A's handler moves the block into zone B within the same step; B comes later in the
  // list, so it reports the block in that step, as before anything was cached.
  Journal j; // outlives the engine, whose tear-down still writes to it
  QuietEngine e;
  auto& a = e.CreateObject("zone A");
  auto& aBox = a.AddComponent<engine::BoxCollider>();
  aBox.isTrigger = true;
  auto& pusher = a.AddComponent<Pusher>();
  // The block comes before the probe, so A looks at it before its handler moves it.
  auto& block = e.CreateObject("block");
  block.localPosition = vec3(-30.0f, 0.0f, 0.0f);
  auto& blockBox = block.AddComponent<engine::BoxCollider>();
  // Stays at the origin inside zone A, so A's handler runs in every step, even while the block is
  // far away.
  auto& probe = e.CreateObject("probe");
  probe.AddComponent<engine::BoxCollider>();
  auto& b = e.CreateObject("zone B");
  b.localPosition = vec3(30.0f, 0.0f, 0.0f);
  auto& bBox = b.AddComponent<engine::BoxCollider>();
  bBox.isTrigger = true;
  auto& bRec = b.AddComponent<Recorder>(j, "B");
  // Both far objects are at rest by now, so an outdated position of the block would be noticed in
  // the step below.
  StepFrames(e, 10);
  EXPECT_EQ(bRec.triggerStays, 0);
  // Armed only after the rest; from the next step on, A's handler puts the block at zone B's
  // centre.
  pusher.push = &block;
  pusher.to = vec3(30.0f, 0.0f, 0.0f);
  const int stepsBefore = e.physics.stepsTaken();
  e.Step(kFrame);
  // With exactly one step in this frame, B's report cannot come from a later step than the move.
  ASSERT_EQ(e.physics.stepsTaken(), stepsBefore + 1);
  EXPECT_EQ(bRec.triggerStays, 1) << "seen in the step in which the handler moved it";
  EXPECT_EQ(bRec.lastOther, &blockBox);
}

TEST(PhysicsSystem, AHandlerAddedToAPairNobodyListenedToGetsItsStayAtTheNextStep) {
  // Neither side has a handler for a second, so the pair is not tested; then one appears.
  struct Case {
    const char* label;
    bool onTrigger;
  };
  for (const Case& k : {Case{"on the trigger", true}, Case{"on the solid", false}}) {
    SCOPED_TRACE(k.label);
    Journal j; // outlives the engine, whose tear-down still writes to it
    QuietEngine e;
    auto& zone = e.CreateObject("zone");
    auto& zoneBox = zone.AddComponent<engine::BoxCollider>();
    zoneBox.isTrigger = true;
    auto& dice = e.CreateObject("dice");
    auto& diceBox = dice.AddComponent<engine::BoxCollider>();
    dice.AddComponent<engine::RigidBody>().isKinematic = true;
    StepFrames(e, 45);
    // The pair has overlapped all along; the only thing that changes is that one side now has a
    // handler.
    auto& late = (k.onTrigger ? zone : dice).AddComponent<Recorder>(j, "late");
    e.Step(kFrame);
    // Exactly 1: the second spent without a handler is not reported afterwards.
    EXPECT_EQ(late.triggerStays, 1);
    EXPECT_EQ(late.lastOther, k.onTrigger ? &diceBox : &zoneBox);
  }
}

} // namespace

// Gives another object a recorder the first time it receives a stay.
class Enlister : public engine::Component {
public:
  Journal* journal = nullptr;
  engine::SceneObject* target = nullptr;
  Recorder* added = nullptr;
  void OnTriggerStay(engine::BoxCollider&) override {
    if (target && !added)
      added = &target->AddComponent<Recorder>(*journal, "enlisted");
  }
};

TEST(PhysicsSystem, ATriggerWithoutAHandlerReachesEverySolidThatListensAndOnlyThose) {
  // The die's faces: triggers with no handler of their own, inside solids of which some listen.
  Journal j; // outlives the engine, whose tear-down still writes to it
  QuietEngine e;
  auto& face = e.CreateObject("face");
  face.AddComponent<engine::BoxCollider>().isTrigger = true;
  auto solid = [&](const char* name) -> engine::SceneObject& {
    auto& o = e.CreateObject(name);
    o.AddComponent<engine::BoxCollider>();
    return o;
  };
  // "late" comes first: it is known to have no handler before the others' handlers run.
  engine::SceneObject& late = solid("late");
  Recorder& first = solid("first").AddComponent<Recorder>(j, "first");
  engine::SceneObject& deaf = solid("deaf");
  Recorder& last = solid("last").AddComponent<Recorder>(j, "last");
  StepFrames(e, 45);
  EXPECT_EQ(first.triggerStays, 50);
  EXPECT_EQ(last.triggerStays, 50);
  EXPECT_EQ(deaf.components().size(), 1u) << "nothing was added to it";
  // A listener that appears between steps is found at the next one.
  Recorder& joined = late.AddComponent<Recorder>(j, "late");
  const int before = last.triggerStays;
  e.Step(kFrame);
  EXPECT_EQ(joined.triggerStays, 1);
  EXPECT_EQ(last.triggerStays, before + 1);
}

TEST(PhysicsSystem, ASolidGivenAListenerByAHandlerEarlierInTheSameStepHearsItAtOnce) {
  // Inside one trigger's pass, the first solid's handler gives a later solid a listener: the
  // later pair is looked at as the scene stands after the handler, in the same step.
  Journal j;
  QuietEngine e;
  auto& face = e.CreateObject("face");
  face.AddComponent<engine::BoxCollider>().isTrigger = true;
  auto& caller = e.CreateObject("caller");
  caller.AddComponent<engine::BoxCollider>();
  auto& enlister = caller.AddComponent<Enlister>();
  auto& later = e.CreateObject("later");
  later.AddComponent<engine::BoxCollider>();
  enlister.journal = &j;
  // While the face listens, every pair is looked at and "later" is found to have no handler;
  // then the face falls silent.
  auto& warmUp = face.AddComponent<Recorder>(j, "warm-up");
  StepFrames(e, 10);
  e.Destroy(warmUp);
  StepFrames(e, 10);
  enlister.target = &later;
  const int stepsBefore = e.physics.stepsTaken();
  e.Step(kFrame);
  ASSERT_EQ(e.physics.stepsTaken(), stepsBefore + 1);
  ASSERT_NE(enlister.added, nullptr);
  EXPECT_EQ(enlister.added->triggerStays, 1) << "heard in the step its listener was added";
}

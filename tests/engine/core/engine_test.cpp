/*
 * Pins down what one engine step does and in which order, mostly by comparing the lines that
 * Recorder components write to a Journal with an expected list. Creating, activating and enabling
 * call hooks at once, inside the call, while Start, destroys, posted work and scene loads wait for
 * a step. LoadSceneNow is the exception and unloads immediately. Tests usually step once to get
 * Start out of the way, clear the journal, and then look at the frame of interest. The later parts
 * cover teardown, objects that survive scene loads, lookup, posted work and the flushing of
 * preferences.
 */
#include "engine/core/engine.hpp"
#include "engine/core/main_thread_queue.hpp"
#include "engine/core/math.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/sequence.hpp"
#include "engine/input/input.hpp"
#include "engine/log/log.hpp"
#include "engine/prefs/preference_store.hpp"
#include "engine/tween/tweens.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/box_collider.hpp"
#include "engine/render/camera.hpp"
#include "tests/engine/engine_test_support.hpp"

namespace {

using engine_tests::Journal;
using engine_tests::kFrame;
using engine_tests::QuietEngine;
using engine_tests::Recorder;
using Lines = std::vector<std::string>;

// ---- hooks on creation, activation, deactivation ----

TEST(Engine, ComponentAddedToAnActiveObjectIsAwokenAndEnabledAtOnceAndStartsInTheNextFrame) {
  Journal j;
  QuietEngine e;
  auto& o = e.CreateObject("o");
  // Awake and OnEnable happen inside this call, before any step; only Start is left for the next
  // frame.
  o.AddComponent<Recorder>(j, "a");
  EXPECT_EQ(j.lines, (Lines{"a:Awake", "a:OnEnable"}));
  j.Clear();
  e.Step(kFrame);
  EXPECT_EQ(j.lines, (Lines{"a:Start", "a:Update", "a:LateUpdate"}));
  j.Clear();
  e.Step(kFrame);
  EXPECT_EQ(j.lines, (Lines{"a:Update", "a:LateUpdate"}));
}

TEST(Engine, AwakeAndStartRunOnceWhileOnEnableAndOnDisableRunOnEveryChange) {
  Journal j;
  QuietEngine e;
  auto& o = e.CreateObject("o");
  auto& r = o.AddComponent<Recorder>(j, "a");
  e.Step(kFrame);
  o.SetActive(false);
  e.Step(kFrame); // nothing runs on an inactive object
  o.SetActive(true);
  // The object has just become active, which enabled the component, so this adds an OnDisable
  // straight after that OnEnable. The step that follows adds no lines.
  r.SetEnabled(false);
  e.Step(kFrame);
  r.SetEnabled(true);
  e.Step(kFrame);
  EXPECT_EQ(j.lines,
            (Lines{"a:Awake", "a:OnEnable", "a:Start", "a:Update", "a:LateUpdate", // frame 1
                   "a:OnDisable",                                                  // off
                   "a:OnEnable", "a:OnDisable",                                    // on, disabled
                   "a:OnEnable", "a:Update", "a:LateUpdate"}));                    // enabled
}

TEST(Engine, NothingRunsOnAnInactiveObjectUntilItIsFirstActivated) {
  Journal j;
  QuietEngine e;
  auto& o = e.CreateObject("o");
  // Must come before AddComponent: on an active object the component would be awoken at once.
  o.SetActive(false);
  o.AddComponent<Recorder>(j, "a");
  e.Step(kFrame);
  EXPECT_TRUE(j.lines.empty());
  o.SetActive(true); // inside the call
  EXPECT_EQ(j.lines, (Lines{"a:Awake", "a:OnEnable"}));
  j.Clear();
  e.Step(kFrame);
  EXPECT_EQ(j.lines, (Lines{"a:Start", "a:Update", "a:LateUpdate"}));
}

TEST(Engine, DeactivatingAParentReachesOnlyTheDescendantsThatWereActive) {
  Journal j;
  QuietEngine e;
  auto& parent = e.CreateObject("parent");
  auto& shown = parent.CreateChild("shown");
  auto& hidden = parent.CreateChild("hidden");
  hidden.SetActive(false);
  shown.AddComponent<Recorder>(j, "shown");
  hidden.AddComponent<Recorder>(j, "hidden");
  j.Clear();

  // hidden is already off by its own flag and was never awoken, so neither this nor the
  // reactivation of the parent reaches it. Its Awake comes only when its own flag is set.
  parent.SetActive(false);
  EXPECT_EQ(j.lines, (Lines{"shown:OnDisable"}));
  EXPECT_FALSE(shown.activeInHierarchy());
  EXPECT_TRUE(shown.activeSelf());
  j.Clear();
  parent.SetActive(true);
  EXPECT_EQ(j.lines, (Lines{"shown:OnEnable"}));
  j.Clear();
  hidden.SetActive(true);
  EXPECT_EQ(j.lines, (Lines{"hidden:Awake", "hidden:OnEnable"}));
}

TEST(Engine, EveryStartOfAFrameRunsBeforeAnyUpdate) {
  Journal j;
  QuietEngine e;
  e.CreateObject("a").AddComponent<Recorder>(j, "a");
  e.CreateObject("b").AddComponent<Recorder>(j, "b");
  j.Clear();
  e.Step(kFrame);
  // Each phase finishes for all components before the next begins, so an Update may rely on what
  // another component's Start set up.
  EXPECT_EQ(j.lines,
            (Lines{"a:Start", "b:Start", "a:Update", "b:Update", "a:LateUpdate", "b:LateUpdate"}));
}

TEST(Engine, ComponentAddedDuringUpdateStartsInTheNextFrame) {
  Journal j;
  QuietEngine e;
  auto& o = e.CreateObject("o");
  auto& a = o.AddComponent<Recorder>(j, "a");
  e.Step(kFrame);
  bool added = false;
  a.onUpdate = [&] {
    // Without this guard every later Update would add one more Recorder.
    if (!added)
      o.AddComponent<Recorder>(j, "late");
    added = true;
  };
  j.Clear();
  e.Step(kFrame);
  // The newcomer is awoken inside a's Update but has not started, so it gets neither Update nor
  // LateUpdate in this frame.
  EXPECT_EQ(j.lines, (Lines{"a:Update", "late:Awake", "late:OnEnable", "a:LateUpdate"}));
  j.Clear();
  e.Step(kFrame);
  EXPECT_EQ(j.lines,
            (Lines{"late:Start", "a:Update", "late:Update", "a:LateUpdate", "late:LateUpdate"}));
}

// Overrides a single per-frame hook, as does the next type, so being reached for that hook cannot
// depend on having another one as well.
struct OnlyLateUpdate : engine::Component {
  int calls = 0;
  void LateUpdate() override { ++calls; }
};
struct OnlyFixedUpdate : engine::Component {
  int calls = 0;
  void FixedUpdate() override { ++calls; }
};

TEST(Engine, EachPerFrameHookReachesEveryComponentThatHasIt) {
  QuietEngine e;
  auto& o = e.CreateObject("o");
  auto& late = o.AddComponent<OnlyLateUpdate>();
  auto& fixed = o.AddComponent<OnlyFixedUpdate>();
  engine_tests::StepFrames(e, 45);
  EXPECT_EQ(late.calls, 45);
  // Physics keeps its own step length, so the count differs from the 45 frames. Physics also runs
  // before Start within a frame, so a component gets no FixedUpdate in the frame it starts in.
  EXPECT_EQ(fixed.calls, 49) << "every physics step after its first frame";
  o.SetActive(false);
  o.SetActive(true);
  engine_tests::StepFrames(e, 45);
  // 45 + 45: switching the object off and on neither loses the component its LateUpdate nor gives
  // it two per frame.
  EXPECT_EQ(late.calls, 90);
}

// ---- the frame order ----

engine::Sequence JournalOnResume(Journal* j, engine::SceneObject* moved, bool* unmovedAtResume) {
  // Gives control back until the next step, so the journal line shows where in the frame sequences
  // resume, and the flag shows whether the tween had already moved the object.
  co_await engine::NextFrame();
  j->Add("seq", "resume");
  *unmovedAtResume = moved->localPosition.y == 0.0f;
}

TEST(Engine, FrameRunsPostedWorkInputPhysicsStartUpdateSequencesTweensLateUpdateThenEndOfFrame) {
  Journal j;
  QuietEngine e;
  j.withFixedUpdate = true;
  bool nextBuilt = false;
  e.scenes.Register("next", 1, [&](engine::Engine&) {
    j.Add("build", "next");
    nextBuilt = true;
  });

  auto& cam = e.CreateObject("camera");
  cam.localPosition = {0, 0, 10};
  cam.AddComponent<engine::Camera>();
  auto& a = e.CreateObject("a");
  a.AddComponent<engine::BoxCollider>();
  auto& ra = a.AddComponent<Recorder>(j, "a");
  auto& trigger = e.CreateObject("trigger");
  // Both colliders sit at the origin and so overlap from the start. By the frame under test the
  // contact is an old one, and a hears OnTriggerStay.
  trigger.AddComponent<engine::BoxCollider>().isTrigger = true;
  auto& c = e.CreateObject("c");
  c.AddComponent<Recorder>(j, "c");
  auto& moved = e.CreateObject("moved");
  e.Step(kFrame); // everything so far has started

  e.CreateObject("b").AddComponent<Recorder>(j, "b"); // starts in the frame under test
  bool unmovedAtUpdate = false;
  bool unmovedAtResume = false;
  bool movedAtLateUpdate = false;
  ra.onUpdate = [&] {
    unmovedAtUpdate = moved.localPosition.y == 0.0f;
    // Only queued: c still gets its Update and LateUpdate in this frame, and its OnDisable and
    // OnDestroy follow after all LateUpdates.
    e.Destroy(c);
    e.scenes.LoadScene("next");
    EXPECT_FALSE(nextBuilt) << "a scene load waits for the end of the frame";
  };
  ra.onLateUpdate = [&] { movedAtLateUpdate = moved.localPosition.y > 0.0f; };
  ra.StartCoroutine(JournalOnResume(&j, &moved, &unmovedAtResume));
  // One unit in one second, so a single frame moves the object only slightly; the checks therefore
  // ask for above zero and not for an exact height.
  e.tweens.LocalMoveY(moved, 1.0f, 1.0f);
  e.mainThread.Post([&] { j.Add("main", "posted"); });
  e.input.PushPointer(engine::PointerEventType::Down, {540.0f, 960.0f});
  e.input.PushPointer(engine::PointerEventType::Up, {540.0f, 960.0f});
  j.Clear();

  e.Step(kFrame);

  // b has no FixedUpdate line because it starts only after physics. The sequence resumes between
  // the last Update and the first LateUpdate.
  const Lines throughDestroy{"main:posted",     "a:OnPointerDown", "a:FixedUpdate", "c:FixedUpdate",
                             "a:OnTriggerStay", "b:Start",         "a:Update",      "c:Update",
                             "b:Update",        "seq:resume",      "a:LateUpdate",  "c:LateUpdate",
                             "b:LateUpdate",    "c:OnDisable",     "c:OnDestroy"};
  // Has to stop the test when it fails, since the next line copies that many entries from the
  // journal.
  ASSERT_GE(j.lines.size(), throughDestroy.size());
  EXPECT_EQ(Lines(j.lines.begin(), j.lines.begin() + throughDestroy.size()), throughDestroy);
  // Then the old scene is unloaded and the new one built, last of all.
  EXPECT_GT(j.IndexOf("a:OnDestroy"), j.IndexOf("c:OnDestroy"));
  // a and b are each compared with c only, which leaves the order in which the old scene's own
  // objects go open.
  EXPECT_GT(j.IndexOf("b:OnDestroy"), j.IndexOf("c:OnDestroy"));
  EXPECT_EQ(j.lines.back(), "build:next");
  EXPECT_TRUE(unmovedAtUpdate);
  EXPECT_TRUE(unmovedAtResume) << "sequences resume before the tweens advance";
  EXPECT_TRUE(movedAtLateUpdate) << "tweens advance before LateUpdate";
  EXPECT_EQ(e.scenes.activeSceneName(), "next");
}

struct TimeCase {
  float timeScale;
  double dt;
};

class EngineTime : public testing::TestWithParam<TimeCase> {};

TEST_P(EngineTime, ScaledClockFollowsTheTimeScaleAndTheUnscaledOneDoesNot) {
  const TimeCase tc = GetParam();
  QuietEngine e;
  e.time.timeScale = tc.timeScale;
  engine_tests::StepFrames(e, 10, tc.dt);
  EXPECT_EQ(e.time.frameCount, 10u);
  EXPECT_FLOAT_EQ(e.time.unscaledDeltaTime, static_cast<float>(tc.dt));
  EXPECT_FLOAT_EQ(e.time.deltaTime, static_cast<float>(tc.dt * tc.timeScale));
  // The totals are held to a tighter tolerance than single precision allows: ten additions of 0.1f
  // would already be off by about 1.5e-8. With dt 0.1 and scale 2, ten frames give 1.0 unscaled
  // and 2.0 scaled.
  EXPECT_NEAR(e.time.unscaledTime, 10 * tc.dt, 1e-9);
  EXPECT_NEAR(e.time.time, 10 * tc.dt * tc.timeScale, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Scales, EngineTime,
                         testing::Values(TimeCase{1.0f, kFrame}, TimeCase{0.0f, kFrame},
                                         TimeCase{0.5f, kFrame}, TimeCase{2.0f, 0.1}));

TEST(Engine, NegativeFrameTimeCountsAsZero) {
  QuietEngine e;
  // The clocks must not run backwards, yet the step still counts as a frame.
  e.Step(-1.0);
  EXPECT_EQ(e.time.time, 0.0);
  EXPECT_EQ(e.time.unscaledTime, 0.0);
  EXPECT_EQ(e.time.frameCount, 1u);
}

// ---- deferred destroy ----

TEST(Engine, DestroyedObjectLivesToTheEndOfTheFrameThenGoesWithItsChildren) {
  Journal j;
  QuietEngine e;
  auto& a = e.CreateObject("a");
  auto& ra = a.AddComponent<Recorder>(j, "a");
  auto& b = e.CreateObject("b");
  b.AddComponent<Recorder>(j, "b");
  b.CreateChild("b.child").AddComponent<Recorder>(j, "b.child");
  e.Step(kFrame);
  bool asked = false;
  ra.onUpdate = [&] {
    // This hook runs again in the last step, when b has been freed, so it must not touch b a
    // second time.
    if (asked)
      return;
    asked = true;
    e.Destroy(b);
    EXPECT_EQ(e.Find("b"), &b) << "still there until the end of the frame";
    EXPECT_TRUE(b.isPendingDestroy());
  };
  j.Clear();
  e.Step(kFrame);
  // b and its child still get the rest of the frame. In the teardown every OnDisable comes before
  // the first OnDestroy, and the parent goes before its child in both.
  EXPECT_EQ(j.lines, (Lines{"a:Update", "b:Update", "b.child:Update", "a:LateUpdate",
                            "b:LateUpdate", "b.child:LateUpdate", "b:OnDisable",
                            "b.child:OnDisable", "b:OnDestroy", "b.child:OnDestroy"}));
  EXPECT_EQ(e.Find("b"), nullptr);
  EXPECT_EQ(e.Find("b.child"), nullptr);
  j.Clear();
  e.Step(kFrame);
  EXPECT_EQ(j.lines, (Lines{"a:Update", "a:LateUpdate"}));
}

TEST(Engine, DestroyedComponentGoesAndItsObjectStays) {
  Journal j;
  QuietEngine e;
  auto& o = e.CreateObject("o");
  auto& gone = o.AddComponent<Recorder>(j, "gone");
  o.AddComponent<Recorder>(j, "kept");
  e.Step(kFrame);
  j.Clear();
  e.Destroy(gone);
  e.Destroy(gone); // twice is once
  // A component waiting to be destroyed is still found by lookups until the frame ends.
  EXPECT_EQ(o.GetComponent<Recorder>(), &gone);
  e.Step(kFrame);
  EXPECT_EQ(j.lines, (Lines{"gone:Update", "kept:Update", "gone:LateUpdate", "kept:LateUpdate",
                            "gone:OnDisable", "gone:OnDestroy"}));
  ASSERT_NE(o.GetComponent<Recorder>(), nullptr);
  EXPECT_EQ(o.GetComponent<Recorder>()->who(), "kept");
  EXPECT_EQ(o.components().size(), 1u);
  EXPECT_EQ(e.Find("o"), &o);
}

// A component that was never awoken has nothing to undo, so it hears neither OnDisable nor
// OnDestroy.
TEST(Engine, ObjectThatWasNeverActiveIsDestroyedWithoutHooks) {
  Journal j;
  QuietEngine e;
  auto& o = e.CreateObject("o");
  o.SetActive(false);
  o.AddComponent<Recorder>(j, "a");
  e.Destroy(o);
  e.Step(kFrame);
  EXPECT_TRUE(j.lines.empty());
  EXPECT_EQ(e.Find("o"), nullptr);
}

// Destroying an object and one of its descendants in the same frame, in either order, runs
// each OnDestroy once and frees each object once.
class EngineDestroyPair : public testing::TestWithParam<bool> {};

TEST_P(EngineDestroyPair, ParentAndChildDestroyedInOneFrame) {
  const bool parentFirst = GetParam();
  Journal j;
  QuietEngine e;
  auto& parent = e.CreateObject("parent");
  parent.AddComponent<Recorder>(j, "parent");
  auto& child = parent.CreateChild("child");
  child.AddComponent<Recorder>(j, "child");
  auto& grandchild = child.CreateChild("grandchild");
  grandchild.AddComponent<Recorder>(j, "grandchild");
  if (parentFirst) {
    e.Destroy(parent);
    // The grandchild is asked for before the child, so with the parent first the requests follow
    // neither a top-down nor a bottom-up order.
    e.Destroy(grandchild);
    e.Destroy(child);
  } else {
    e.Destroy(grandchild);
    e.Destroy(child);
    e.Destroy(parent);
  }
  e.Step(kFrame);
  EXPECT_EQ(j.CountOf("parent:OnDestroy"), 1);
  EXPECT_EQ(j.CountOf("child:OnDestroy"), 1);
  EXPECT_EQ(j.CountOf("grandchild:OnDestroy"), 1);
  EXPECT_TRUE(e.sceneRoots().empty());
  // A request still queued for one of the freed objects would be acted on in this extra step.
  e.Step(kFrame);
}

INSTANTIATE_TEST_SUITE_P(Orders, EngineDestroyPair, testing::Bool());

// A hook that runs while objects are torn down may ask for more destroys; they must not
// reach objects freed in the meantime.
class DestroysAnotherOnDestroy : public engine::Component {
public:
  engine::SceneObject* other = nullptr;
  engine::Component* otherComponent = nullptr;
  // The targets are still alive when this runs but are freed by the same teardown, so a request
  // made here must not outlast it.
  void OnDestroy() override {
    if (other)
      engine().Destroy(*other);
    if (otherComponent)
      engine().Destroy(*otherComponent);
  }
};

TEST(Engine, DestroyAskedForDuringATeardownOfTheSameObjectsIsHarmless) {
  Journal j;
  QuietEngine e;
  e.scenes.Register("empty", 0, [](engine::Engine&) {});
  // The parent's components hear OnDestroy before the child is freed with it.
  auto& parent = e.CreateObject("parent");
  auto& hook = parent.AddComponent<DestroysAnotherOnDestroy>();
  auto& child = parent.CreateChild("child");
  auto& childRecorder = child.AddComponent<Recorder>(j, "child");
  hook.other = &child;
  hook.otherComponent = &childRecorder;
  e.LoadSceneNow("empty"); // frees both; the hook's requests must be forgotten
  e.Step(kFrame);
  // Two steps, so that a request carried over from the teardown would have a chance to surface.
  e.Step(kFrame);
  EXPECT_EQ(j.CountOf("child:OnDestroy"), 1);
}

TEST(Engine, DestroyQueuedBeforeAnImmediateSceneLoadIsForgotten) {
  Journal j;
  QuietEngine e;
  e.scenes.Register("empty", 0, [](engine::Engine&) {});
  auto& o = e.CreateObject("o");
  auto& r = o.AddComponent<Recorder>(j, "o");
  auto& other = e.CreateObject("other");
  // One component and one whole object are queued, since both kinds of request would point at
  // freed memory after the load below.
  e.Destroy(r);
  e.Destroy(other);
  e.LoadSceneNow("empty");
  e.Step(kFrame);
  EXPECT_EQ(j.CountOf("o:OnDestroy"), 1);
  EXPECT_TRUE(e.sceneRoots().empty());
}

// ---- objects that survive scene loads ----

engine::Sequence CountFrames(int* frames) {
  // Has no end of its own: it counts one per frame until the engine stops it, so a count that
  // keeps rising shows that the sequence is alive.
  for (;;) {
    co_await engine::NextFrame();
    ++*frames;
  }
}

TEST(Engine, ObjectMarkedToSurviveSceneLoadsKeepsItsChildrenComponentsAndSequences) {
  Journal j;
  QuietEngine e;
  e.scenes.Register("first", 0, [&](engine::Engine& en) {
    en.CreateObject("scenery").AddComponent<Recorder>(j, "scenery");
  });
  e.scenes.Register("second", 1, [](engine::Engine& en) { en.CreateObject("level"); });
  e.LoadSceneNow("first");
  auto& manager = e.CreateObject("manager");
  auto& r = manager.AddComponent<Recorder>(j, "manager");
  manager.CreateChild("manager.child");
  // manager was created in the first scene and would be unloaded with it but for this call.
  e.DontDestroyOnLoad(manager);
  EXPECT_TRUE(manager.persistent());
  int frames = 0;
  r.StartCoroutine(CountFrames(&frames));
  e.Step(kFrame);
  j.Clear();

  e.scenes.LoadScene("second");
  e.Step(kFrame);
  EXPECT_EQ(e.Find("scenery"), nullptr);
  EXPECT_NE(e.Find("level"), nullptr);
  EXPECT_EQ(e.Find("manager"), &manager);
  EXPECT_NE(e.Find("manager.child"), nullptr);
  EXPECT_EQ(j.CountOf("manager:OnDisable"), 0);
  EXPECT_EQ(j.CountOf("manager:OnDestroy"), 0);
  EXPECT_EQ(j.CountOf("scenery:OnDestroy"), 1);
  // Taken after the step that performed the load, so the next check covers a frame that lies
  // wholly in the new scene.
  const int before = frames;
  e.Step(kFrame);
  EXPECT_EQ(frames, before + 1) << "its sequence goes on after the load";
  // The scenery object had a Recorder too and was created earlier; with it gone, the survivor is
  // the first one found.
  EXPECT_EQ(e.FindObjectOfType<Recorder>(), &r);
}

TEST(Engine, OnlyRootObjectsCanBeMarkedToSurviveSceneLoads) {
  QuietEngine e;
  e.scenes.Register("next", 1, [](engine::Engine&) {});
  auto& root = e.CreateObject("root");
  auto& child = root.CreateChild("child");
  // Refused with a log message that names both objects, and child stays unmarked. It still
  // survives the load below, because its root is marked.
  e.DontDestroyOnLoad(child);
  EXPECT_FALSE(child.persistent());
  EXPECT_TRUE(e.log.Contains("'child' is a child of 'root'"));
  e.DontDestroyOnLoad(root);
  e.DontDestroyOnLoad(root); // twice is once
  EXPECT_EQ(e.persistentRoots().size(), 1u);
  e.scenes.LoadScene("next");
  e.Step(kFrame);
  EXPECT_EQ(e.Find("child"), &child);
}

// ---- lookup ----

TEST(Engine, FindSearchesDepthFirstOverSceneThenSurvivingRoots) {
  QuietEngine e;
  auto& root = e.CreateObject("root");
  auto& deep = root.CreateChild("x").CreateChild("target");
  auto& kept = e.CreateObject("kept");
  kept.CreateChild("only-here");
  e.DontDestroyOnLoad(kept);
  EXPECT_EQ(e.Find("target"), &deep);
  EXPECT_EQ(e.Find("root"), &root);
  // kept has left the scene's roots by now, so its child is found only if the surviving roots are
  // searched as well.
  EXPECT_EQ(e.Find("only-here"), kept.GetChild(0));
  EXPECT_EQ(e.Find("missing"), nullptr);
}

TEST(Engine, FindObjectOfTypeSkipsDestroyedComponents) {
  Journal j;
  QuietEngine e;
  auto& first = e.CreateObject("first").AddComponent<Recorder>(j, "first");
  auto& second = e.CreateObject("second").AddComponent<Recorder>(j, "second");
  EXPECT_EQ(e.FindObjectOfType<Recorder>(), &first);
  e.Destroy(first);
  e.Step(kFrame);
  EXPECT_EQ(e.FindObjectOfType<Recorder>(), &second);
  EXPECT_EQ(e.FindObjectOfType<engine::Camera>(), nullptr);
}

TEST(Engine, MainCameraIsTheFirstEnabledCameraMarkedMain) {
  QuietEngine e;
  auto& side = e.CreateObject("side").AddComponent<engine::Camera>();
  // Cameras count as main unless told otherwise: first and second never set this flag and are
  // still chosen.
  side.isMain = false;
  auto& first = e.CreateObject("first").AddComponent<engine::Camera>();
  auto& second = e.CreateObject("second").AddComponent<engine::Camera>();
  EXPECT_EQ(e.mainCamera(), &first);
  first.SetEnabled(false);
  EXPECT_EQ(e.mainCamera(), &second);
  first.SetEnabled(true);
  EXPECT_EQ(e.mainCamera(), &first) << "the first created, not the last enabled";
  first.gameObject().SetActive(false);
  second.gameObject().SetActive(false);
  EXPECT_EQ(e.mainCamera(), nullptr);
  second.gameObject().SetActive(true);
  // Being queued for destruction does not disable the camera, so it remains the main one until the
  // step has run.
  e.Destroy(second);
  EXPECT_EQ(e.mainCamera(), &second) << "until the end of the frame";
  e.Step(kFrame);
  EXPECT_EQ(e.mainCamera(), nullptr);
}

// ---- work posted to the main thread ----

TEST(Engine, PostedWorkRunsInTheNextFrameAndWhatItPostsInTheOneAfter) {
  QuietEngine e;
  std::vector<uint64_t> ranIn;
  e.mainThread.Post([&] {
    ranIn.push_back(e.time.frameCount);
    e.mainThread.Post([&] { ranIn.push_back(e.time.frameCount); });
  });
  EXPECT_TRUE(ranIn.empty()) << "never inside the call that posted it";
  // Three steps for two jobs: the third would reveal a job that ran twice.
  engine_tests::StepFrames(e, 3);
  EXPECT_EQ(ranIn, (std::vector<uint64_t>{1, 2}));
}

TEST(Engine, PreferencesChangedInAFrameAreFlushedAtItsEnd) {
  QuietEngine e;
  e.prefs().SetInt("Coins", 5);
  EXPECT_TRUE(e.prefs().IsDirty());
  e.Step(kFrame);
  EXPECT_FALSE(e.prefs().IsDirty());
  // The flush clears the dirty mark but keeps the value readable.
  EXPECT_EQ(e.prefs().GetInt("Coins"), 5);
}

} // namespace

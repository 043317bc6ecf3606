/*
 * Checks components inside a stepped engine: static slots that empty themselves, the enabled
 * state, and calls made by name after a delay. Each test builds its own QuietEngine, creates
 * objects in it and moves time on by hand with Step. Destroy requests and delayed calls take
 * effect only inside a step, so the checks sit on both sides of one. Manager::Instance is static
 * and so outlives each engine, which is why the fixture resets it after every test.
 */
#include "engine/core/component.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/scheduler.hpp"
#include "engine/log/log.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/engine_test_support.hpp"

namespace {

using engine_tests::kFrame;
using engine_tests::QuietEngine;

// ---- static slots ----

class Manager : public engine::Component {
public:
  static engine::InstanceSlot<Manager> Instance;
  // Runs inside AddComponent when the object is active, so the slot is filled by the time that
  // call returns. A later Manager simply overwrites it.
  void Awake() override { Instance = this; }
};
engine::InstanceSlot<Manager> Manager::Instance;

class ComponentSlots : public testing::Test {
protected:
  void TearDown() override { Manager::Instance.reset(); }
};

TEST_F(ComponentSlots, SlotIsClearedWhenItsComponentOrObjectIsDestroyedOrItsSceneUnloads) {
  struct Case {
    const char* label;
    void (*destroy)(engine::Engine&, Manager&);
  };
  const Case cases[] = {
      {"component", [](engine::Engine& e, Manager& m) { e.Destroy(m); }},
      {"object", [](engine::Engine& e, Manager& m) { e.Destroy(m.gameObject()); }},
      {"parent object", [](engine::Engine& e, Manager& m) { e.Destroy(*m.gameObject().parent()); }},
      {"scene load", [](engine::Engine& e, Manager&) { e.scenes.LoadScene("empty"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    QuietEngine e;
    e.scenes.Register("empty", 0, [](engine::Engine&) {});
    auto& m = e.CreateObject("root").CreateChild("manager").AddComponent<Manager>();
    ASSERT_TRUE(Manager::Instance);
    EXPECT_EQ(Manager::Instance.get(), &m);
    c.destroy(e, m);
    // Destroy and LoadScene only queue their work, so the component is still alive here and the
    // slot must still give it out.
    EXPECT_EQ(Manager::Instance.get(), &m) << "until the end of the frame";
    e.Step(kFrame);
    EXPECT_FALSE(Manager::Instance);
    EXPECT_EQ(Manager::Instance.get(), nullptr);
  }
}

TEST_F(ComponentSlots, SlotTakenOverByANewerComponentKeepsItWhenTheOldOneGoes) {
  QuietEngine e;
  auto& old = e.CreateObject("old").AddComponent<Manager>();
  auto& newer = e.CreateObject("newer").AddComponent<Manager>();
  EXPECT_EQ(Manager::Instance.get(), &newer);
  // The slot points at newer by now, so the death of old has to leave it alone.
  e.Destroy(old);
  e.Step(kFrame);
  EXPECT_EQ(Manager::Instance.get(), &newer);
  e.Destroy(newer);
  e.Step(kFrame);
  EXPECT_FALSE(Manager::Instance);
}

TEST_F(ComponentSlots, ComponentPointedAtByASlotThatIsGoneDiesSafely) {
  QuietEngine e;
  auto& m = e.CreateObject("m").AddComponent<Manager>();
  {
    engine::InstanceSlot<Manager> local;
    // Two slots now point at m. The local one dies first, and m must not touch it when it is
    // destroyed below.
    local = &m;
    EXPECT_EQ(local.get(), &m);
  } // the slot goes first
  e.Destroy(m);
  e.Step(kFrame);
  EXPECT_FALSE(Manager::Instance);
}

// What a neighbour's OnDestroy sees through the slot while the scene is torn down.
struct SlotReader : engine::Component {
  Manager** seen = nullptr;
  void OnDestroy() override { *seen = Manager::Instance.get(); }
};

TEST_F(ComponentSlots, SlotIsEmptyForHooksThatRunAfterItsComponentWasDestroyed) {
  QuietEngine e;
  auto& root = e.CreateObject("root");
  root.AddComponent<Manager>(); // hears OnDestroy first: the parent before its children
  // Starts as a non-null dummy that is never dereferenced, so the nullptr at the end proves that
  // the hook ran and wrote it.
  Manager* seen = reinterpret_cast<Manager*>(&seen);
  root.CreateChild("child").AddComponent<SlotReader>().seen = &seen;
  e.Destroy(root);
  e.Step(kFrame);
  EXPECT_EQ(seen, nullptr);
}

// ---- enabled state ----

TEST(Component, IsActiveAndEnabledNeedsTheComponentAndEveryAncestorOn) {
  QuietEngine e;
  auto& parent = e.CreateObject("parent");
  auto& c = parent.CreateChild("child").AddComponent<engine::Component>();
  EXPECT_TRUE(c.isActiveAndEnabled());
  c.SetEnabled(false);
  EXPECT_FALSE(c.isActiveAndEnabled());
  c.SetEnabled(true);
  parent.SetActive(false);
  EXPECT_FALSE(c.isActiveAndEnabled());
  // enabled() is the component's own flag, which an inactive ancestor leaves as it was.
  EXPECT_TRUE(c.enabled());
  parent.SetActive(true);
  EXPECT_TRUE(c.isActiveAndEnabled());
  e.Destroy(c);
  e.Step(kFrame);
  EXPECT_EQ(parent.GetChild(0)->GetComponent<engine::Component>(), nullptr);
}

// ---- delayed invocation by name ----

class Caller : public engine::Component {
public:
  Caller() {
    RegisterInvokable("PlayDiceSound", [this] { calls.push_back(engine().time.frameCount); });
    RegisterInvokable("Other", [this] { ++others; });
  }
  std::vector<uint64_t> calls;
  int others = 0;
};

engine::Sequence MarkAfter(double seconds, const engine::Time* time, std::vector<uint64_t>* out) {
  // The pointers are used only after the wait, so what they point at must still exist when the
  // sequence resumes.
  co_await engine::WaitSeconds(seconds);
  out->push_back(time->frameCount);
}

TEST(Component, InvokeByNameRunsOnTheSameClockAsWaitSeconds) {
  struct Case {
    float delay;
    float timeScale;
    uint64_t frame; // 0: not within 200 frames
  };
  // One second falling on frame 45 means steps of 1/45 s. A delay of 0.3 s is then 13.5 frames and
  // comes due on frame 14; half the time scale doubles 45 to 90; a scale of 0 never gets there. A
  // zero delay still waits for the first step.
  const Case cases[] = {
      {1.0f, 1.0f, 45}, {0.3f, 1.0f, 14}, {0.0f, 1.0f, 1}, {1.0f, 0.5f, 90}, {1.0f, 0.0f, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "delay " << c.delay << " scale " << c.timeScale);
    QuietEngine e;
    auto& caller = e.CreateObject("c").AddComponent<Caller>();
    std::vector<uint64_t> waited;
    e.time.timeScale = c.timeScale;
    caller.Invoke("PlayDiceSound", c.delay);
    caller.StartCoroutine(MarkAfter(c.delay, &e.time, &waited));
    EXPECT_TRUE(caller.calls.empty()) << "never inside the call";
    engine_tests::StepFrames(e, 200);
    if (c.frame == 0) {
      EXPECT_TRUE(caller.calls.empty());
      EXPECT_TRUE(waited.empty());
    } else {
      // Comparing with a one-element list checks the frame and also that the call ran once.
      EXPECT_EQ(caller.calls, (std::vector<uint64_t>{c.frame}));
      EXPECT_EQ(waited, (std::vector<uint64_t>{c.frame}));
    }
  }
}

TEST(Component, InvokeOfAnUnregisteredNameIsReportedWithTheName) {
  QuietEngine e;
  auto& caller = e.CreateObject("c").AddComponent<Caller>();
  caller.Invoke("PlayDiceSoundd", 0.1f);
  EXPECT_TRUE(e.log.Contains("PlayDiceSoundd"));
  engine_tests::StepFrames(e, 10);
  EXPECT_TRUE(caller.calls.empty());
  EXPECT_EQ(caller.others, 0);
}

TEST(Component, CancelInvokeDropsOnlyThatNamesPendingCalls) {
  QuietEngine e;
  auto& caller = e.CreateObject("c").AddComponent<Caller>();
  caller.Invoke("PlayDiceSound", 0.2f);
  caller.Invoke("PlayDiceSound", 0.4f);
  caller.Invoke("Other", 0.2f);
  caller.CancelInvoke("PlayDiceSound");
  // 30 frames are about 0.67 s, past both delays, so a call that escaped the cancel would show up.
  engine_tests::StepFrames(e, 30);
  EXPECT_TRUE(caller.calls.empty());
  EXPECT_EQ(caller.others, 1);
}

TEST(Component, CancelInvokeFindsCallsMadeBeforeLaterRegistrations) {
  QuietEngine e;
  auto& caller = e.CreateObject("c").AddComponent<Caller>();
  caller.Invoke("PlayDiceSound", 0.2f);
  // More methods registered after the call was made: the list of names grows and moves.
  for (int i = 0; i < 16; ++i)
    caller.RegisterInvokable("Later" + std::to_string(i), [] {});
  caller.CancelInvoke("PlayDiceSound");
  engine_tests::StepFrames(e, 30);
  EXPECT_TRUE(caller.calls.empty());
  // A pending Invoke counts as a running sequence, so this shows that the cancel removed it and
  // did not merely silence it.
  EXPECT_EQ(e.sequences.runningCount(), 0u);
}

TEST(Component, PendingInvokeDiesWithItsComponent) {
  QuietEngine e;
  auto& caller = e.CreateObject("c").AddComponent<Caller>();
  caller.Invoke("PlayDiceSound", 0.5f);
  e.Destroy(caller.gameObject());
  e.Step(kFrame);
  EXPECT_EQ(e.sequences.runningCount(), 0u);
  engine_tests::StepFrames(e, 40); // would crash under the sanitizers if it still ran
}

TEST(Component, SameNameInvokedTwiceRunsTwice) {
  QuietEngine e;
  auto& caller = e.CreateObject("c").AddComponent<Caller>();
  caller.Invoke("PlayDiceSound", 0.0f);
  // A second Invoke of the same name is queued beside the first and does not replace it: one is
  // due on frame 1, the other on frame 45.
  caller.Invoke("PlayDiceSound", 1.0f);
  engine_tests::StepFrames(e, 45);
  EXPECT_EQ(caller.calls, (std::vector<uint64_t>{1, 45}));
}

} // namespace

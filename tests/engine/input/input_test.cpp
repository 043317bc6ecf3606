/*
 * Checks how queued pointer and key events turn into hooks on scene objects and into state that
 * can be queried. Tests push events, and the next Step delivers them: a tap goes to an interface
 * element in front or else to the nearest solid collider seen by the main camera. Recorder
 * components count the presses, and a shared journal keeps their order.
 */
#include "engine/input/input.hpp"

#include <gtest/gtest.h>

#include "engine/render/camera.hpp"
#include "engine/ui/ui_elements.hpp"
#include "tests/engine/engine_test_support.hpp"
#include "tests/support/game_harness.hpp"

namespace {

using engine::vec2;
using engine::vec3;
using engine_tests::Journal;
using engine_tests::kFrame;
using engine_tests::QuietEngine;
using engine_tests::Recorder;

// The camera looks straight ahead, so this point lies on its axis, where both boxes stand.
constexpr vec2 kCentre{540.0f, 960.0f};

// A camera at z = 10 looking down -z at two tiles on its axis, the front one nearer, and a
// full-screen interface panel that may or may not take presses.
struct TapWorld {
  // The order of the members matters. Each initialiser below uses the ones above it, and the
  // recorders keep a plain pointer to the journal, which is therefore built before the engine and
  // destroyed after it.
  Journal j;
  QuietEngine e;
  engine::SceneObject& cam = MakeCamera();
  Recorder& front = MakeBox("front", 2.0f, false);
  Recorder& back = MakeBox("back", -2.0f, false);
  engine::SceneObject& canvas = e.CreateObject("canvas");
  engine::Image& panel = MakePanel();

  engine::SceneObject& MakeCamera() {
    auto& o = e.CreateObject("camera");
    o.localPosition = {0, 0, 10};
    o.AddComponent<engine::Camera>();
    return o;
  }
  Recorder& MakeBox(const char* name, float z, bool trigger) {
    auto& o = e.CreateObject(name);
    o.localPosition = {0, 0, z};
    o.AddComponent<engine::BoxCollider>().isTrigger = trigger;
    return o.AddComponent<Recorder>(j, name);
  }
  engine::Image& MakePanel() {
    canvas.AddComponent<engine::Canvas>();
    canvas.AddComponent<engine::RectTransform>();
    auto& p = canvas.CreateChild("panel");
    p.AddComponent<engine::RectTransform>().stretch = true;
    auto& img = p.AddComponent<engine::Image>();
    // Hidden at first, so that a tap reaches the boxes unless a test shows the panel.
    p.SetActive(false);
    return img;
  }
  // Down and Up are both queued before the single step, so a whole tap is handled in one frame.
  void Tap(vec2 at) {
    e.input.PushPointer(engine::PointerEventType::Down, at);
    e.input.PushPointer(engine::PointerEventType::Up, at);
    e.Step(kFrame);
  }
};

TEST(Input, TapGoesToTheNearestSolidColliderUnderThePointer) {
  TapWorld w;
  // Seen from z = 10 the zone is 5 away, the front box 8 and the back box 12, so distance alone
  // would choose the zone.
  w.MakeBox("zone", 5.0f, true); // a trigger nearer still is not tapped
  w.Tap(kCentre);
  EXPECT_EQ(w.front.pointerDowns, 1);
  EXPECT_EQ(w.back.pointerDowns, 0);
  EXPECT_EQ(w.j.CountOf("zone:OnPointerDown"), 0);
  EXPECT_FALSE(w.e.input.IsPointerOverUi());
  // With the front box inactive, the same tap falls through to the one behind it.
  w.front.gameObject().SetActive(false);
  w.Tap(kCentre);
  EXPECT_EQ(w.back.pointerDowns, 1);
  w.Tap({10.0f, 10.0f}); // off to the side: nothing there
  EXPECT_EQ(w.back.pointerDowns, 1);
}

TEST(Input, InterfaceElementInFrontTakesTheTapWhenItTakesPresses) {
  struct Case {
    const char* label;
    void (*arrange)(TapWorld&);
    bool blocked;
  };
  // Every case but the last shows the panel, and the middle three then take away one condition for
  // blocking. Hiding the panel is the default state, so the last case arranges nothing.
  const Case cases[] = {
      {"shown panel", [](TapWorld& w) { w.panel.gameObject().SetActive(true); }, true},
      {"panel not a raycast target",
       [](TapWorld& w) {
         w.panel.gameObject().SetActive(true);
         w.panel.raycastTarget = false;
       },
       false},
      {"panel graphic disabled",
       [](TapWorld& w) {
         w.panel.gameObject().SetActive(true);
         w.panel.SetEnabled(false);
       },
       false},
      {"canvas disabled",
       [](TapWorld& w) {
         w.panel.gameObject().SetActive(true);
         w.canvas.GetComponent<engine::Canvas>()->SetEnabled(false);
       },
       false},
      {"panel hidden", [](TapWorld&) {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TapWorld w;
    c.arrange(w);
    w.Tap(kCentre);
    EXPECT_EQ(w.front.pointerDowns, c.blocked ? 0 : 1);
    EXPECT_EQ(w.e.input.IsPointerOverUi(), c.blocked);
  }
}

TEST(Input, OnlyEnabledComponentsOfTheTappedObjectHearIt) {
  TapWorld w;
  auto& second = w.front.gameObject().AddComponent<Recorder>(w.j, "front2");
  second.SetEnabled(false);
  w.Tap(kCentre);
  EXPECT_EQ(w.front.pointerDowns, 1);
  EXPECT_EQ(second.pointerDowns, 0);
}

TEST(Input, WithoutAMainCameraATapReachesNoCollider) {
  TapWorld w;
  // The camera object stays active; clearing this flag alone is enough to stop the tap.
  w.cam.GetComponent<engine::Camera>()->isMain = false;
  w.Tap(kCentre);
  EXPECT_EQ(w.front.pointerDowns, 0);
}

TEST(Input, PressIsHandledBeforeStartAndUpdateOfThatFrame) {
  TapWorld w;
  w.e.Step(kFrame);
  // Drops the hooks of the first frame, so that the first line left belongs to the frame of the
  // tap.
  w.j.Clear();
  w.Tap(kCentre);
  ASSERT_FALSE(w.j.lines.empty());
  EXPECT_EQ(w.j.lines.front(), "front:OnPointerDown");
}

TEST(Input, KeyCountsAsPressedInTheFrameAfterItWasPushedOnly) {
  Journal j;
  QuietEngine e;
  auto& r = e.CreateObject("o").AddComponent<Recorder>(j, "o");
  std::vector<bool> seen;
  // Sampled inside Update, once per step. The key is pushed after the first step, so only the
  // second sees it and the third shows that it does not linger.
  r.onUpdate = [&] { seen.push_back(e.input.WasPressed(engine::Key::Escape)); };
  e.Step(kFrame);
  e.input.PushKey(engine::Key::Escape);
  e.Step(kFrame);
  e.Step(kFrame);
  EXPECT_EQ(seen, (std::vector<bool>{false, true, false}));
  EXPECT_FALSE(e.input.WasPressed(engine::Key::Space));
}

TEST(Input, PointerStateFollowsTheEvents) {
  QuietEngine e;
  e.input.PushPointer(engine::PointerEventType::Down, {100, 200});
  e.Step(kFrame);
  EXPECT_TRUE(e.input.pointerDown());
  EXPECT_EQ(e.input.pointerPosition(), vec2(100, 200));
  // Two events in one frame are applied in order, and the position of the later one remains.
  e.input.PushPointer(engine::PointerEventType::Move, {150, 250});
  e.input.PushPointer(engine::PointerEventType::Up, {160, 260});
  e.Step(kFrame);
  EXPECT_FALSE(e.input.pointerDown());
  EXPECT_EQ(e.input.pointerPosition(), vec2(160, 260));
}

TEST(Input, HarnessTapHitsAColliderAwayFromTheScreenCentre) {
  // Declared before the harness so that it outlives the engine whose recorders point to it.
  Journal j;
  testing_support::GameHarness h;
  auto& e = h.engine();
  auto& cam = e.CreateObject("camera");
  cam.localPosition = {0, 5, 10};
  // The camera is raised and tilted, and the boxes stand to either side, so a tap that always used
  // the screen centre would miss them.
  cam.SetLocalEulerAngles({-20, 0, 0});
  cam.AddComponent<engine::Camera>();
  auto make = [&](const char* name, vec3 at) -> Recorder& {
    auto& o = e.CreateObject(name);
    o.localPosition = at;
    o.AddComponent<engine::BoxCollider>();
    return o.AddComponent<Recorder>(j, name);
  };
  auto& left = make("left", {-3, 0, 0});
  auto& right = make("right", {3, 0, 0});
  h.Tap(right.gameObject());
  EXPECT_EQ(right.pointerDowns, 1);
  // Checked before the left box gets its own tap, to show that the first one hit only its target.
  EXPECT_EQ(left.pointerDowns, 0);
  h.Tap(left.gameObject());
  EXPECT_EQ(left.pointerDowns, 1);
}

} // namespace

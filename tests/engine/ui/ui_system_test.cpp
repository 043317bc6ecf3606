/*
 * Checks the interface from layout to pointer handling: where elements land for a given screen and
 * safe area, which element takes a press, and how buttons and sliders answer. UiWorld owns an
 * engine and logs clicks by button name; its Press queues one pointer event and steps a frame, and
 * Click is two such frames. Points are in pixels from the bottom left, and on the default 1080 x
 * 1920 screen one layout unit is one pixel. The slider tests add a slider and a log of its values
 * to UiWorld, while the last click test drives a GameHarness instead.
 */
#include "engine/core/scene_manager.hpp"
#include "engine/input/input.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/ui_system.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/ui/ui_elements.hpp"
#include "tests/engine/engine_test_support.hpp"
#include "tests/support/game_harness.hpp"

namespace {

using engine::vec2;
using engine_tests::kFrame;
using engine_tests::QuietEngine;

// An interface in the reference layout: root canvases and elements placed by anchor and
// offset, pressed through the input queue as a player would.
struct UiWorld {
  explicit UiWorld(engine::EngineConfig config = {}) : e(std::move(config)) {}
  // Declared before the engine and so destroyed after it, because listeners held by the engine's
  // buttons write here.
  std::vector<std::string> clicks;
  QuietEngine e;

  engine::SceneObject& Canvas(const char* name, int sortOrder = 0) {
    auto& o = e.CreateObject(name);
    o.AddComponent<engine::Canvas>().sortOrder = sortOrder;
    o.AddComponent<engine::RectTransform>();
    return o;
  }
  // The anchor is a point of the parent measured from its centre, from -0.5 to 0.5 on each axis,
  // and the offset leads from there to the element's centre in layout units. The Image gives the
  // element a graphic that can take presses.
  engine::SceneObject& Element(engine::SceneObject& parent, const char* name, vec2 anchor,
                               vec2 offset, vec2 size) {
    auto& o = parent.CreateChild(name);
    auto& rt = o.AddComponent<engine::RectTransform>();
    rt.anchor = anchor;
    rt.offset = offset;
    rt.size = size;
    o.AddComponent<engine::Image>();
    return o;
  }
  engine::Button& Button(engine::SceneObject& parent, const char* name, vec2 offset,
                         vec2 size = {200, 100}) {
    auto& b = Element(parent, name, {0, 0}, offset, size).AddComponent<engine::Button>();
    const std::string n = name;
    // The listener keeps a pointer to this world, so a UiWorld must stay where it was made; a
    // copied or moved one would still log into the old object. The name is held as a string of its
    // own.
    b.onClick.AddPersistentListener([this, n] { clicks.push_back(n); });
    return b;
  }
  // Asks for the layout first, so a test can take a point before it has stepped a frame.
  vec2 CentreOf(const engine::SceneObject& o) {
    e.ui.LayoutIfScreenChanged();
    return o.GetComponent<engine::RectTransform>()->ScreenCenter();
  }
  // One event per frame, so a test can look at the state between a press and its release.
  void Press(engine::PointerEventType type, vec2 at) {
    e.input.PushPointer(type, at);
    e.Step(kFrame);
  }
  void Click(vec2 at) {
    Press(engine::PointerEventType::Down, at);
    Press(engine::PointerEventType::Up, at);
  }
};

// ---- layout ----

// The reference column fits the safe area whole: the short side sets the scale on a phone
// taller than 9:16, the height on anything squarer. Elements anchor to the safe area's edges;
// a stretched one reaches on to the screen's edges while what it holds stays in the safe area.
TEST(UiSystem, RootCanvasFitsTheReferenceColumnInTheSafeArea) {
  // Insets are given as left, top, right, bottom. The scale is the smaller of safe width / 1080
  // and safe height / 1920: for 2400 x 1080 with insets 120, 0, 90, 40 that is min(2190 / 1080,
  // 1040 / 1920), so the height decides.
  struct Case {
    int w;
    int h;
    engine::ScreenInsets insets;
    float scale;
  };
  const Case cases[] = {
      {1080, 1920, {}, 1.0f},
      {540, 960, {}, 0.5f},
      {1080, 2400, {}, 1.0f},                        // tall: the width sets it
      {1440, 3120, {0, 140, 0, 60}, 1440 / 1080.0f}, // a notch and a gesture bar
      {1440, 1080, {}, 1080 / 1920.0f},              // landscape: the height sets it
      {2400, 1080, {120, 0, 90, 40}, 1040 / 1920.0f},
      {1536, 2048, {}, 2048 / 1920.0f}, // 3:4 tablet: the height
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.w << "x" << c.h << " insets " << c.insets.left << "," << c.insets.top << ","
                 << c.insets.right << "," << c.insets.bottom);
    engine::EngineConfig cfg;
    cfg.screenWidth = c.w;
    cfg.screenHeight = c.h;
    cfg.safeAreaInsets = c.insets;
    UiWorld w(std::move(cfg));
    auto& canvas = w.Canvas("canvas");
    // 100 x 100 in the top right corner, 50 in from either edge to its centre.
    auto& corner = w.Element(canvas, "corner", {0.5f, 0.5f}, {-50, -50}, {100, 100});
    auto& fill = w.Element(canvas, "fill", {0, 0}, {0, 0}, {1, 1});
    // The stretch overrides the 1 x 1 size given above; the checks below expect the full screen.
    fill.GetComponent<engine::RectTransform>()->stretch = true;
    // Its parent covers the whole screen, yet the lower left anchor must still mean the corner of
    // the safe area, 50 units in.
    auto& held = w.Element(fill, "held", {-0.5f, -0.5f}, {50, 50}, {100, 100});
    w.e.Step(kFrame);
    const float s = c.scale;
    EXPECT_NEAR(w.e.ui.scaleFactor(), s, 1e-4f);
    const float right = static_cast<float>(c.w - c.insets.right);
    const float top = static_cast<float>(c.h - c.insets.top);
    // On 1440 x 3120 with a top inset of 140 the scale is 1.333, which puts the corner's centre at
    // x = 1440 - 66.7 = 1373.3 and y = 2980 - 66.7 = 2913.3.
    const vec2 centre = w.CentreOf(corner);
    EXPECT_NEAR(centre.x, right - 50 * s, 0.01f);
    EXPECT_NEAR(centre.y, top - 50 * s, 0.01f);
    EXPECT_NEAR(corner.GetComponent<engine::RectTransform>()->ScreenSize().x, 100 * s, 0.01f);
    const vec2 full = fill.GetComponent<engine::RectTransform>()->ScreenSize();
    EXPECT_NEAR(full.x, static_cast<float>(c.w), 0.01f);
    EXPECT_NEAR(full.y, static_cast<float>(c.h), 0.01f);
    const vec2 fillCentre = w.CentreOf(fill);
    EXPECT_NEAR(fillCentre.x, c.w / 2.0f, 0.01f) << "world position = pixels";
    EXPECT_NEAR(fillCentre.y, c.h / 2.0f, 0.01f);
    const vec2 heldCentre = w.CentreOf(held);
    EXPECT_NEAR(heldCentre.x, c.insets.left + 50 * s, 0.01f) << "held in the safe area";
    EXPECT_NEAR(heldCentre.y, c.insets.bottom + 50 * s, 0.01f);
  }
}

// A bar anchored to the top and told to reach the edges covers the notch above it and the
// corners beside it, not the bottom; laid out again it does not grow any further, and its
// buttons stay where the safe area puts them.
TEST(UiSystem, BarReachesOnlyTheEdgesItMeets) {
  engine::EngineConfig cfg;
  cfg.screenWidth = 1080;
  cfg.screenHeight = 2400;
  cfg.safeAreaInsets = {30, 120, 30, 0};
  UiWorld w(std::move(cfg));
  auto& canvas = w.Canvas("canvas");
  // Anchored at the top centre with its own centre 100 below, a bar 200 high has its upper edge
  // exactly on the safe area's top. It meets that edge, and so it may reach past it.
  auto& bar = w.Element(canvas, "bar", {0, 0.5f}, {0, -100}, {500, 200});
  auto* rt = bar.GetComponent<engine::RectTransform>();
  rt->stretchWidth = true;
  rt->reachScreenEdges = true;
  auto& button = w.Element(bar, "button", {0.5f, 0}, {-60, 0}, {100, 100});
  // The safe width is 1080 - 30 - 30 = 1020. Its ratio of 0.944 is below the height's 2280 / 1920,
  // so the width sets the scale.
  const float s = 1020.0f / 1080.0f;
  // The layout is forced three times because a bar that grew from its already extended size would
  // come out right once and then get bigger.
  for (int layout = 0; layout < 3; ++layout) {
    SCOPED_TRACE(layout);
    w.e.ui.MarkLayoutDirty();
    w.e.Step(kFrame);
    const vec2 size = rt->ScreenSize();
    const vec2 c = w.CentreOf(bar);
    EXPECT_NEAR(c.x - size.x / 2, 0.0f, 0.01f);
    EXPECT_NEAR(c.x + size.x / 2, 1080.0f, 0.01f);
    EXPECT_NEAR(c.y + size.y / 2, 2400.0f, 0.01f) << "up under the notch";
    // The lower edge stays at 2280 - 200 * 0.944 = 2091.1, so the bar is taller by the notch
    // alone.
    EXPECT_NEAR(c.y - size.y / 2, 2400.0f - 120.0f - 200.0f * s, 0.01f) << "its own height below";
    const vec2 b = w.CentreOf(button);
    EXPECT_NEAR(b.x, 1080.0f - 30.0f - 60.0f * s, 0.01f);
    EXPECT_NEAR(b.y, 2400.0f - 120.0f - 100.0f * s, 0.01f);
  }
  // Without insets the scale becomes 1 and the top of the safe area is the top of the screen, so
  // the button's centre moves to y = 2300. Nothing marks the layout dirty here.
  w.e.safeAreaInsets = {};
  w.e.Step(kFrame);
  EXPECT_NEAR(w.CentreOf(button).y, 2400.0f - 100.0f * (1080.0f / 1080.0f), 0.01f)
      << "a change of the safe area lays the interface out again";
}

// Insets that would leave nothing of the screen are scaled back to leave a quarter of it.
TEST(SafeArea, InsetsThatLeaveTooLittleAreScaledBack) {
  const engine::ScreenRect fine = engine::SafeAreaOf(1000, 2000, {10, 100, 20, 50});
  // The bottom inset of 50 becomes min.y and the top inset of 100 lowers max.y to 1900, since y
  // runs upwards.
  EXPECT_EQ(fine.min, vec2(10, 50));
  EXPECT_EQ(fine.max, vec2(980, 1900));
  // The side insets add up to 1800 on a width of 1000. A quarter, 250, has to remain, so the two
  // equal insets share 750, 375 on each side, and the middle stays at 500.
  const engine::ScreenRect wild = engine::SafeAreaOf(1000, 2000, {900, 0, 900, -40});
  EXPECT_NEAR(wild.Size().x, 250.0f, 0.01f);
  EXPECT_NEAR(wild.Center().x, 500.0f, 0.01f);
  EXPECT_EQ(wild.min.y, 0.0f) << "a negative inset counts as none";
  EXPECT_EQ(wild.max.y, 2000.0f);
}

TEST(UiSystem, ScreenResizeLaysTheInterfaceOutAgain) {
  UiWorld w;
  auto& corner = w.Element(w.Canvas("canvas"), "corner", {0.5f, 0.5f}, {-50, -50}, {100, 100});
  w.e.Step(kFrame);
  EXPECT_EQ(w.CentreOf(corner), vec2(1030, 1870));
  w.e.screenWidth = 540;
  w.e.screenHeight = 960;
  w.e.Step(kFrame);
  // At half the size the scale is 0.5, and the 50 units from each edge become 25 pixels: 540 - 25
  // and 960 - 25.
  EXPECT_EQ(w.CentreOf(corner), vec2(515, 935));
}

TEST(UiSystem, ElementMovedSinceTheLastLayoutKeepsItsDisplacementWhenLaidOutAgain) {
  UiWorld w;
  auto& canvas = w.Canvas("canvas");
  auto& block = w.Element(canvas, "block", {0, 0.5f}, {0, -200}, {400, 200});
  auto& fixed = w.Element(canvas, "fixed", {0, -0.5f}, {0, 100}, {400, 200});
  w.e.Step(kFrame);
  EXPECT_EQ(w.CentreOf(block), vec2(540, 1720));
  w.e.tweens.LocalMove(block, block.localPosition + engine::vec3(800, 0, 0), 0.2f);
  // A quarter of a second outlasts the 0.2 second move, so the tween has finished and can't
  // interfere with the later layouts.
  w.e.Step(0.25); // slid out to the right
  EXPECT_EQ(w.CentreOf(block), vec2(1340, 1720));
  struct Case {
    const char* label;
    void (*relayout)(UiWorld&);
    int w;
    int h;
  };
  // Both cases run on the same world, one after the other, so the displacement has to survive two
  // layouts in a row.
  const Case cases[] = {
      {"a canvas added", [](UiWorld& u) { u.Canvas("popups", 3); }, 1080, 1920},
      {"the screen resized",
       [](UiWorld& u) {
         u.e.screenWidth = 540;
         u.e.screenHeight = 960;
       },
       540, 960},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    c.relayout(w);
    w.e.Step(kFrame);
    // The displacement counts in layout units and scales with the screen: at half size, 800 units
    // are 400 pixels, and the block's centre is at (270 + 400, 960 - 100).
    const float s = c.w / 1080.0f;
    EXPECT_EQ(w.CentreOf(block), vec2(c.w / 2.0f + 800 * s, c.h - 200 * s));
    EXPECT_EQ(w.CentreOf(fixed), vec2(c.w / 2.0f, 100 * s));
  }
}

TEST(UiSystem, ElementAddedAtRunTimeIsLaidOutInTheNextFrame) {
  UiWorld w;
  auto& canvas = w.Canvas("canvas");
  w.e.Step(kFrame);
  auto& late = w.Element(canvas, "late", {-0.5f, 0}, {100, 0}, {200, 200});
  w.e.Step(kFrame);
  // Anchored to the middle of the left edge, so the centre is 100 from the left and at half the
  // height.
  EXPECT_EQ(w.CentreOf(late), vec2(100, 960));
}

TEST(UiSystem, InterfaceIsLaidOutBeforeTheScenesFirstHooks) {
  // Records the place its element has at the moment Awake runs.
  struct Reader : engine::Component {
    engine::vec2* out = nullptr;
    void Awake() override {
      *out = gameObject().GetComponent<engine::RectTransform>()->ScreenCenter();
    }
  };
  UiWorld w;
  engine::vec2 seen{-1, -1};
  w.e.scenes.Register("menu", 1, [&](engine::Engine&) {
    auto& el = w.Element(w.Canvas("canvas"), "el", {0.5f, 0}, {-100, 0}, {200, 200});
    // The target is set after AddComponent returns, so Awake has to run later than this line or it
    // would write through a null pointer. The test relies on hooks waiting until the scene is
    // built.
    el.AddComponent<Reader>().out = &seen;
  });
  // No frame is stepped after the load, so the layout must have happened within it. Before any
  // layout the centre could not be 1080 - 100 = 980.
  w.e.LoadSceneNow("menu");
  EXPECT_EQ(seen, vec2(980, 960));
}

// ---- clicks ----

TEST(UiSystem, ClickNeedsThePressAndTheReleaseOnTheSameButton) {
  struct Case {
    const char* label;
    const char* downOn; // null: empty screen
    const char* moveTo;
    const char* upOn;
    std::vector<std::string> clicks;
  };
  const Case cases[] = {
      {"press and release on A", "A", nullptr, "A", {"A"}},
      {"slide from A to B", "A", nullptr, "B", {}},
      {"slide off A and back", "A", "B", "A", {"A"}},
      {"release off every button", "A", nullptr, nullptr, {}},
      {"press beside, release on A", nullptr, nullptr, "A", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    UiWorld w;
    auto& canvas = w.Canvas("canvas");
    auto& a = w.Button(canvas, "A", {-300, 0});
    auto& b = w.Button(canvas, "B", {300, 0});
    // Gives the centre of A or B at the time of the call, or for null a point high above both
    // buttons, which lie at y = 960.
    auto at = [&](const char* name) {
      if (!name)
        return vec2(540, 1800);
      return w.CentreOf(std::string(name) == "A" ? a.gameObject() : b.gameObject());
    };
    w.Press(engine::PointerEventType::Down, at(c.downOn));
    // The cases press either A or the empty screen, so any non-null name here means that A is
    // held.
    EXPECT_EQ(a.isHeld(), c.downOn != nullptr);
    if (c.moveTo)
      w.Press(engine::PointerEventType::Move, at(c.moveTo));
    // Sliding off and back still clicks, because what counts is where the press began and where it
    // ends, not the path between.
    w.Press(engine::PointerEventType::Up, at(c.upOn));
    EXPECT_EQ(w.clicks, c.clicks);
    EXPECT_FALSE(a.isHeld());
  }
}

TEST(UiSystem, ButtonThatCannotBeUsedTakesThePressButNeverClicks) {
  // The same kind of change can come before the press or while the button is held, and in neither
  // case may the release click.
  struct Case {
    const char* label;
    void (*between)(engine::Button&); // after the press, before the release
    bool beforePress;
  };
  const Case cases[] = {
      {"not interactable", [](engine::Button& b) { b.interactable = false; }, true},
      {"made not interactable while held", [](engine::Button& b) { b.interactable = false; },
       false},
      {"hidden while held", [](engine::Button& b) { b.gameObject().SetActive(false); }, false},
      {"disabled while held", [](engine::Button& b) { b.SetEnabled(false); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    UiWorld w;
    auto& b = w.Button(w.Canvas("canvas"), "B", {0, 0});
    const vec2 p = w.CentreOf(b.gameObject());
    if (c.beforePress)
      c.between(b);
    w.Press(engine::PointerEventType::Down, p);
    // The button's graphic still takes the press although the button can't be used, so the press
    // does not fall through to the game.
    EXPECT_TRUE(w.e.input.IsPointerOverUi());
    if (!c.beforePress)
      c.between(b);
    w.Press(engine::PointerEventType::Up, p);
    EXPECT_TRUE(w.clicks.empty());
  }
}

TEST(UiSystem, ButtonDestroyedWhileHeldIsForgotten) {
  UiWorld w;
  auto& canvas = w.Canvas("canvas");
  auto& popup = canvas.CreateChild("popup");
  auto& b = w.Button(popup, "B", {0, 0});
  // The point is taken while the button exists; after the destruction the reference b must not be
  // used any more.
  const vec2 p = w.CentreOf(b.gameObject());
  w.Press(engine::PointerEventType::Down, p);
  ASSERT_TRUE(b.isHeld());
  w.e.Destroy(popup); // the canvas stays
  // The step lets the destruction take effect before the release arrives.
  w.e.Step(kFrame);
  w.Press(engine::PointerEventType::Up, p); // must not reach the freed button
  EXPECT_TRUE(w.clicks.empty());
}

TEST(UiSystem, RunTimeListenersAreReplacedWhileTheScenesStay) {
  UiWorld w;
  auto& b = w.Button(w.Canvas("canvas"), "ok", {0, 0});
  const vec2 p = w.CentreOf(b.gameObject());
  int firstOpening = 0;
  int secondOpening = 0;
  b.onClick.AddListener([&] { ++firstOpening; });
  w.Click(p);
  // Removes the listener added at run time but leaves the persistent one from UiWorld::Button,
  // which is why "ok" is logged for both clicks while each counter stops at 1.
  b.onClick.RemoveAllListeners();
  b.onClick.AddListener([&] { ++secondOpening; });
  w.Click(p);
  EXPECT_EQ(w.clicks, (std::vector<std::string>{"ok", "ok"}));
  EXPECT_EQ(firstOpening, 1);
  EXPECT_EQ(secondOpening, 1);
}

// ---- which element is on top ----

TEST(UiSystem, TopMostElementTakesThePress) {
  struct Case {
    const char* label;
    int lowOrder;
    int highOrder;
    bool createHighFirst;
  };
  // Making the higher canvas first in some cases shows that the sort order decides and not the
  // order of creation.
  for (const Case c : {Case{"higher sort order made last", 0, 5, false},
                       Case{"higher sort order made first", 0, 5, true},
                       Case{"negative order below", -3, 0, true}}) {
    SCOPED_TRACE(c.label);
    UiWorld w;
    engine::SceneObject* high = nullptr;
    engine::SceneObject* low = nullptr;
    if (c.createHighFirst) {
      high = &w.Canvas("high", c.highOrder);
      low = &w.Canvas("low", c.lowOrder);
    } else {
      low = &w.Canvas("low", c.lowOrder);
      high = &w.Canvas("high", c.highOrder);
    }
    w.Button(*low, "under", {0, 0});
    w.Button(*high, "over", {0, 0});
    // Both buttons are centred, so they cover each other exactly at the middle of the screen.
    w.Click({540, 960});
    EXPECT_EQ(w.clicks, (std::vector<std::string>{"over"}));
  }
}

TEST(UiSystem, WithinACanvasLaterSiblingsAndChildrenAreOnTop) {
  UiWorld w;
  auto& canvas = w.Canvas("canvas");
  auto& first = w.Button(canvas, "first", {0, 0});
  w.Button(canvas, "second", {0, 0});
  w.Click({540, 960});
  EXPECT_EQ(w.clicks, (std::vector<std::string>{"second"}));
  // A child covering part of its parent takes presses there; the parent's graphic the rest.
  auto& panel = w.Element(canvas, "panel", {0, 0}, {0, -500}, {800, 400});
  panel.AddComponent<engine::Button>().onClick.AddPersistentListener(
      [&] { w.clicks.push_back("panel"); });
  w.Button(panel, "close", {300, 100}, {100, 100});
  // Drops the click logged above, so the next comparison covers the panel's clicks alone.
  w.clicks.clear();
  w.Click(w.CentreOf(*panel.FindChild("close")));
  // The close button lies around (840, 560), well away from the panel's centre, so this press
  // meets the panel's own graphic.
  w.Click(w.CentreOf(panel));
  EXPECT_EQ(w.clicks, (std::vector<std::string>{"close", "panel"}));
  EXPECT_FALSE(first.isHeld());
}

TEST(UiSystem, DisabledNestedCanvasHidesItsSubtreeFromPresses) {
  UiWorld w;
  auto& canvas = w.Canvas("canvas");
  w.Button(canvas, "beneath", {0, 0});
  auto& nested = canvas.CreateChild("popup canvas");
  nested.AddComponent<engine::RectTransform>().stretch = true;
  auto& nestedCanvas = nested.AddComponent<engine::Canvas>();
  w.Button(nested, "popup", {0, 0});
  w.Click({540, 960});
  // Only the Canvas component is switched off. Its object and the button under it stay active, yet
  // the press must go through to the button beneath.
  nestedCanvas.SetEnabled(false);
  w.Click({540, 960});
  nestedCanvas.SetEnabled(true); // switched on again: the pop-up takes presses at once
  w.Click({540, 960});
  EXPECT_EQ(w.clicks, (std::vector<std::string>{"popup", "beneath", "popup"}));
}

// A hit test reads each world place once; what moves after it is seen where it now is, by the
// next hit test and by any other read.
TEST(UiSystem, AnElementMovedAfterAHitTestIsFoundWhereItNowIs) {
  UiWorld w;
  auto& canvas = w.Canvas("canvas");
  auto& panel = w.Element(canvas, "panel", {0, 0}, {0, -500}, {400, 200});
  auto& badge = w.Element(panel, "badge", {0, 0}, {0, 0}, {100, 100});
  w.e.Step(kFrame);
  const vec2 before = w.CentreOf(badge);
  const engine::Graphic* badgeGraphic = badge.GetComponent<engine::Image>();
  ASSERT_EQ(w.e.ui.HitTest(before), badgeGraphic);

  panel.localPosition.x += 300.0f; // the parent moves: the badge goes with it
  EXPECT_FLOAT_EQ(badge.WorldPosition().x, before.x + 300.0f);
  const vec2 after = before + vec2(300.0f, 0.0f);
  // The hit test must see the move at once: no frame is stepped and no layout is asked for after
  // the position changes.
  EXPECT_EQ(w.e.ui.HitTest(after), badgeGraphic);
  EXPECT_EQ(w.e.ui.HitTest(before), nullptr) << "nothing is left where it was";

  badge.localPosition.y += 150.0f; // and the badge itself, out of its parent
  // The badge now spans y = 560 to 660 while the panel ends at 560, so a child is found even
  // outside the bounds of its parent.
  EXPECT_EQ(w.e.ui.HitTest(after + vec2(0.0f, 150.0f)), badgeGraphic);
  // With the badge gone from this spot, the panel behind it is what the hit test meets.
  EXPECT_EQ(w.e.ui.HitTest(after), panel.GetComponent<engine::Image>());
}

TEST(UiSystem, PressOnAnElementWithoutAButtonIsStillTaken) {
  UiWorld w;
  auto& canvas = w.Canvas("canvas");
  w.Element(canvas, "backdrop", {0, 0}, {0, 0}, {1080, 1920});
  w.e.Step(kFrame);
  EXPECT_NE(w.e.ui.HitTest({540, 960}), nullptr);
  EXPECT_TRUE(w.e.ui.PointerDown({540, 960}));
  // The answer tells whether the interface took the press; a point outside the screen meets no
  // element.
  EXPECT_FALSE(w.e.ui.PointerDown({-5, -5})) << "off screen";
}

// ---- sliders ----

struct SliderWorld : UiWorld {
  // Initialised before the log below it, so MakeSlider may store a listener that writes to the log
  // but must not set it off. The starting value is therefore given without notice, before the
  // listener is added.
  engine::Slider& slider = MakeSlider();
  std::vector<float> changes;
  engine::Slider& MakeSlider() {
    auto& o = Element(Canvas("canvas"), "volume", {0, 0}, {0, 0}, {600, 80});
    auto& s = o.AddComponent<engine::Slider>();
    s.minValue = 0.0f;
    s.maxValue = 1.0f;
    s.SetValueWithoutNotify(0.5f);
    s.onValueChanged.AddPersistentListener([this](float v) { changes.push_back(v); });
    return s;
  }
};

TEST(Slider, DragFollowsThePointerWithinTheTrackUntilRelease) {
  SliderWorld w;
  const float left = 540 - 300;
  // The press itself already sets the value, from its place on the track: 150 / 600 = 0.25.
  w.Press(engine::PointerEventType::Down, {left + 150, 960});
  EXPECT_FLOAT_EQ(w.slider.value(), 0.25f);
  w.Press(engine::PointerEventType::Move, {left + 450, 1100}); // off the track vertically
  EXPECT_FLOAT_EQ(w.slider.value(), 0.75f);
  // A point left of the track gives the minimum instead of a negative value, and the drag goes on.
  w.Press(engine::PointerEventType::Move, {left - 100, 960}); // past the end
  EXPECT_FLOAT_EQ(w.slider.value(), 0.0f);
  w.Press(engine::PointerEventType::Up, {left - 100, 960});
  // This is the far right end of the track, so a slider that was still being dragged would jump to
  // 1.
  w.Press(engine::PointerEventType::Move, {left + 600, 960});
  EXPECT_FLOAT_EQ(w.slider.value(), 0.0f) << "released: no longer dragged";
  EXPECT_EQ(w.changes, (std::vector<float>{0.25f, 0.75f, 0.0f}));
}

TEST(Slider, SetValueClampsAndNotifiesOnlyOnAChange) {
  SliderWorld w;
  w.slider.SetValue(0.8f);
  w.slider.SetValue(0.8f);
  w.slider.SetValue(7.0f);
  w.slider.SetValue(-1.0f);
  w.slider.SetValueWithoutNotify(0.3f);
  EXPECT_FLOAT_EQ(w.slider.value(), 0.3f);
  // The repeated 0.8 adds nothing, 7 and -1 are logged as the limits they were clamped to, and the
  // silent 0.3 does not appear.
  EXPECT_EQ(w.changes, (std::vector<float>{0.8f, 1.0f, 0.0f}));
  w.slider.minValue = 0;
  w.slider.maxValue = 10;
  w.slider.wholeNumbers = true;
  // With whole numbers on, 4.4 becomes 4, and the normalized value comes from the rounded one: 4 /
  // 10 = 0.4.
  w.slider.SetValue(4.4f);
  EXPECT_FLOAT_EQ(w.slider.value(), 4.0f);
  EXPECT_FLOAT_EQ(w.slider.normalizedValue(), 0.4f);
}

TEST(Slider, NotInteractableSliderIgnoresDrags) {
  SliderWorld w;
  w.slider.interactable = false;
  // Both points lie on the track, so a usable slider would have moved to 0.1 and then to about
  // 0.77.
  w.Press(engine::PointerEventType::Down, {300, 960});
  w.Press(engine::PointerEventType::Move, {700, 960});
  w.Press(engine::PointerEventType::Up, {700, 960});
  EXPECT_FLOAT_EQ(w.slider.value(), 0.5f);
  EXPECT_TRUE(w.changes.empty());
}

TEST(Slider, SliderDestroyedWhileDraggedIsForgotten) {
  SliderWorld w;
  // The middle of the track is the slider's current 0.5, so the press starts a drag without
  // logging a change. Anything logged later would have to come from the moves after the
  // destruction.
  w.Press(engine::PointerEventType::Down, {540, 960});
  w.e.Destroy(w.slider.gameObject());
  w.e.Step(kFrame);
  w.Press(engine::PointerEventType::Move, {700, 960}); // must not reach the freed slider
  w.Press(engine::PointerEventType::Up, {700, 960});
  EXPECT_TRUE(w.changes.empty()) << "the drag began on the current value and went no further";
}

// ---- the harness's click, as game tests use it ----

TEST(UiSystem, HarnessClickRefusesHiddenCoveredOrUnusableButtons) {
  testing_support::GameHarness h;
  auto& e = h.engine();
  auto& canvas = e.CreateObject("canvas");
  canvas.AddComponent<engine::Canvas>();
  canvas.AddComponent<engine::RectTransform>();
  // The return type is spelled out because a lambda would otherwise return the button by value, as
  // a copy.
  auto button = [&](engine::SceneObject& parent, const char* name) -> engine::Button& {
    auto& o = parent.CreateChild(name);
    o.AddComponent<engine::RectTransform>().size = {200, 100};
    o.AddComponent<engine::Image>();
    return o.AddComponent<engine::Button>();
  };
  auto& ok = button(canvas, "ok");
  int clicks = 0;
  ok.onClick.AddListener([&] { ++clicks; });
  EXPECT_TRUE(h.Click(ok)) << h.lastError();
  EXPECT_EQ(clicks, 1);

  ok.interactable = false;
  EXPECT_FALSE(h.Click(ok));
  EXPECT_NE(h.lastError().find("not interactable"), std::string::npos);
  // Each obstacle is lifted before the next is set up, so a refusal has a single possible reason,
  // which the error text must name.
  ok.interactable = true;

  auto& cover = canvas.CreateChild("cover");
  cover.AddComponent<engine::RectTransform>().stretch = true;
  cover.AddComponent<engine::Image>();
  // The cover was just added; a new layout gives it its stretched size, without which it might not
  // lie over the button.
  e.ui.MarkLayoutDirty();
  EXPECT_FALSE(h.Click(ok));
  EXPECT_NE(h.lastError().find("cover"), std::string::npos);
  cover.SetActive(false);

  ok.gameObject().SetActive(false);
  EXPECT_FALSE(h.Click(ok));
  EXPECT_NE(h.lastError().find("not shown"), std::string::npos);
  // None of the three refused clicks may have reached the listener.
  EXPECT_EQ(clicks, 1);
}

} // namespace

namespace {

// ---- the look of a press ----

// A press darkens the button and shrinks it for a tenth of a second however quick the tap, as
// long as it is held if longer, and the button comes back at its own size: also when its click
// hides it, and without undoing a scale something else gave it meanwhile.
TEST(UiSystem, APressShowsForATenthOfASecondAndTheButtonComesBackAtItsSize) {
  struct Case {
    const char* label;
    double heldSeconds; // between the press and the release
    double lookSeconds; // how long it looks pressed from the press on, about
  };
  const Case cases[] = {
      {"a tap within one frame", 0.0, engine::Button::kPressLookSeconds},
      {"held half a second", 0.5, 0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    UiWorld w;
    auto& canvas = w.Canvas("canvas");
    auto& b = w.Button(canvas, "B", {0, 0});
    // With a scale of 2, a button that returned to a fixed scale of 1 instead of its own would be
    // noticed, and the pressed scale has to multiply the button's own.
    b.gameObject().localScale = engine::vec3(2.0f); // its own size, not the unit scale
    const vec2 at = w.CentreOf(b.gameObject());
    // For the quick tap both events are queued before the single step, so press and release are
    // handled in one frame and the pressed look must still appear.
    w.e.input.PushPointer(engine::PointerEventType::Down, at);
    if (c.heldSeconds == 0.0)
      w.e.input.PushPointer(engine::PointerEventType::Up, at);
    w.e.Step(kFrame);
    EXPECT_TRUE(b.isPressed());
    EXPECT_FLOAT_EQ(b.gameObject().localScale.x, 2.0f * engine::Button::kPressedScale);
    // Starts at one frame because the step above has already shown the press.
    double looked = kFrame;
    const auto stepUntilUnpressed = [&] {
      // The limit of 200 frames ends the loop even if the button never comes back, so the check
      // after it fails instead of hanging.
      for (int i = 0; i < 200 && b.isPressed(); ++i) {
        // The release goes out once the holding time has passed; isHeld() keeps it from being
        // queued again after the button was let go.
        if (c.heldSeconds > 0.0 && looked >= c.heldSeconds && b.isHeld())
          w.e.input.PushPointer(engine::PointerEventType::Up, at);
        w.e.Step(kFrame);
        looked += kFrame;
      }
    };
    stepUntilUnpressed();
    EXPECT_FALSE(b.isPressed());
    // Time advances in whole frames and the release takes effect a step later, hence a margin of
    // two and a half frames.
    EXPECT_NEAR(looked, c.lookSeconds, 2.5 * kFrame);
    EXPECT_EQ(b.gameObject().localScale, engine::vec3(2.0f));
    EXPECT_EQ(w.clicks, std::vector<std::string>{"B"});
  }
}

TEST(UiSystem, AButtonHiddenByItsOwnClickComesBackAtItsSize) {
  UiWorld w;
  auto& canvas = w.Canvas("canvas");
  auto& popup = canvas.CreateChild("popup");
  popup.AddComponent<engine::RectTransform>().size = {1080, 1920};
  auto& b = w.Button(popup, "close", {0, 0});
  b.onClick.AddPersistentListener([&popup] { popup.SetActive(false); });
  // The release hides the pop-up from inside the click's own listener, while the button is still
  // drawn small.
  w.Click(w.CentreOf(b.gameObject()));
  ASSERT_FALSE(popup.activeSelf());
  popup.SetActive(true);
  // Checked without stepping a frame after the pop-up is shown again, so the button must not be
  // small even for the first frame.
  EXPECT_EQ(b.gameObject().localScale, engine::vec3(1.0f));
  EXPECT_FALSE(b.isPressed());

  // A scale given while the press shows is kept when the press's look ends.
  auto& other = w.Button(canvas, "other", {0, 600});
  w.Click(w.CentreOf(other.gameObject()));
  ASSERT_TRUE(other.isPressed());
  other.gameObject().localScale = engine::vec3(1.5f);
  // Longer than the tenth of a second a tap shows, so the pressed look is over after this one
  // step.
  w.e.Step(0.2);
  EXPECT_FALSE(other.isPressed());
  EXPECT_EQ(other.gameObject().localScale, engine::vec3(1.5f));
}

} // namespace

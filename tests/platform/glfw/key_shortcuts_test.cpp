#include "platform/glfw/key_shortcuts.hpp"

#include <gtest/gtest.h>

#include <string>

#include "engine/input/key_shortcut.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/modal.hpp"
#include "engine/ui/ui_elements.hpp"
#include "engine/ui/ui_system.hpp"
#include "tests/support/game_harness.hpp"

namespace {

using engine::SceneObject;
using engine::vec2;
using engine::vec3;
namespace keys = platform::glfw;

// A screen in the reference layout: a display canvas with a button that Escape presses and a
// pop-up canvas above it, each pop-up a full-screen backdrop holding a panel with two buttons.
// The names mean nothing to the shortcuts: only the KeyShortcut marks do.
class KeyShortcutsTest : public testing::Test {
protected:
  SceneObject& Canvas(const char* name, int sortOrder) {
    SceneObject& o = engine().CreateObject(name);
    o.AddComponent<engine::RectTransform>();
    o.AddComponent<engine::Canvas>().sortOrder = sortOrder;
    return o;
  }
  static SceneObject& Element(SceneObject& parent, std::string name, vec2 size, vec2 offset) {
    SceneObject& o = parent.CreateChild(std::move(name));
    auto& rt = o.AddComponent<engine::RectTransform>();
    rt.size = size;
    rt.offset = offset;
    return o;
  }
  engine::Button& Button(SceneObject& parent, std::string name, vec2 offset) {
    SceneObject& o = Element(parent, name, vec2(300, 120), offset);
    auto& image = o.AddComponent<engine::Image>();
    auto& b = o.AddComponent<engine::Button>();
    b.targetGraphic = &image;
    b.onClick.AddListener([this, name] { clicked += name + ";"; });
    return b;
  }
  engine::Button& EscapeKeyButton(SceneObject& parent, std::string name, vec2 offset) {
    engine::Button& b = Button(parent, std::move(name), offset);
    b.gameObject().AddComponent<engine::KeyShortcut>().key = engine::Key::Escape;
    return b;
  }
  engine::Button& LinkButton(SceneObject& parent, std::string name, vec2 offset) {
    engine::Button& b = Button(parent, std::move(name), offset);
    b.gameObject().AddComponent<engine::KeyShortcut>().access = engine::KeyAccess::NeverPressed;
    return b;
  }
  // A pop-up whose root is its backdrop, marked as a screen that holds the player.
  SceneObject& Popup(SceneObject& canvas, const std::string& name) {
    SceneObject& root = canvas.CreateChild(name);
    root.AddComponent<engine::RectTransform>().stretch = true;
    root.AddComponent<engine::Image>().color = engine::vec4(0, 0, 0, 0.6f);
    root.AddComponent<engine::Modal>();
    SceneObject& panel = Element(root, name + "Panel", vec2(800, 800), vec2(0, 0));
    panel.AddComponent<engine::Image>();
    Button(panel, name + "One", vec2(-200, -300));
    Button(panel, name + "Two", vec2(200, -300));
    return root;
  }
  engine::Engine& engine() { return h.engine(); }
  const engine::Button* ButtonNamed(const std::string& name) {
    return h.Get(name).GetComponent<engine::Button>();
  }
  void Settle() { engine().ui.Layout(); }

  // Owns the engine, and with it the objects that the tests hold by reference or pointer.
  testing_support::GameHarness h;
  // Names of the clicked buttons in the order of their clicks, so one press of "Exit" leaves
  // "Exit;".
  std::string clicked;
};

TEST_F(KeyShortcutsTest, EnterPressesTheFirstButtonOfTheOpenPopup) {
  SceneObject& hud = Canvas("Hud", 0);
  EscapeKeyButton(hud, "Exit", vec2(400, 850));
  Popup(Canvas("Popups", 10), "Objective");
  Settle();
  EXPECT_EQ(keys::FirstPopupButton(engine()), ButtonNamed("ObjectiveOne"));
  EXPECT_TRUE(keys::PressFirstPopupButton(engine()));
  // The press is given a step to arrive before `clicked` is read; the return value above only says
  // that a button was found.
  h.Step();
  EXPECT_EQ(clicked, "ObjectiveOne;");
}

TEST_F(KeyShortcutsTest, TheTopMostPopupIsTheOneEnterAnswers) {
  SceneObject& low = Canvas("Low", 0);
  SceneObject& high = Canvas("High", 10);
  Popup(high, "First");
  Popup(high, "Second"); // drawn after "First", so above it
  Popup(low, "Under");   // drawn last of all, but on the lower canvas
  Settle();
  EXPECT_EQ(keys::FirstPopupButton(engine()), ButtonNamed("SecondOne"));
  // Each pop-up switched off hands Enter to the next one down: Second, then First on the same
  // canvas, then Under on the lower canvas.
  h.Get("Second").SetActive(false);
  EXPECT_EQ(keys::FirstPopupButton(engine()), ButtonNamed("FirstOne"));
  h.Get("First").SetActive(false);
  EXPECT_EQ(keys::FirstPopupButton(engine()), ButtonNamed("UnderOne"));
}

TEST_F(KeyShortcutsTest, WithoutAnOpenPopupEnterPressesNothing) {
  SceneObject& hud = Canvas("Hud", 0);
  EscapeKeyButton(hud, "Exit", vec2(400, 850));
  // With the pop-up off, Exit is the only active button left. It belongs to no pop-up, so Enter
  // must leave it alone.
  Popup(Canvas("Popups", 10), "Objective").SetActive(false);
  Settle();
  EXPECT_EQ(keys::FirstPopupButton(engine()), nullptr);
  EXPECT_FALSE(keys::PressFirstPopupButton(engine()));
  h.Step();
  EXPECT_EQ(clicked, "");
}

TEST_F(KeyShortcutsTest, ABackdropBesideItsPanelMarksThePanelsPopupAndLinksAreSkipped) {
  // The consent pop-up: a root without a picture, its backdrop first, the panel after it.
  SceneObject& canvas = Canvas("Splash", 0);
  SceneObject& popup = canvas.CreateChild("ConsentPopup");
  popup.AddComponent<engine::RectTransform>().stretch = true;
  SceneObject& dim = popup.CreateChild("ConsentDim");
  dim.AddComponent<engine::RectTransform>().stretch = true;
  dim.AddComponent<engine::Image>();
  dim.AddComponent<engine::Modal>();
  SceneObject& panel = Element(popup, "ConsentPanel", vec2(900, 1100), vec2(0, 0));
  panel.AddComponent<engine::Image>();
  LinkButton(panel, "PageOne", vec2(-220, -180));
  LinkButton(panel, "PageTwo", vec2(220, -180));
  Button(panel, "AgreeButton", vec2(0, -420));
  Settle();
  EXPECT_EQ(keys::FirstPopupButton(engine()), ButtonNamed("AgreeButton"));
}

TEST_F(KeyShortcutsTest, ACoverWithoutTheModalMarkIsNoPopup) {
  // A full-screen picture that takes presses (a lesson's dimming, a roll's cover) is not a
  // pop-up unless it is marked as a screen that holds the player.
  SceneObject& hud = Canvas("Hud", 0);
  SceneObject& cover = hud.CreateChild("Cover");
  cover.AddComponent<engine::RectTransform>().stretch = true;
  cover.AddComponent<engine::Image>();
  Button(hud, "UnderCover", vec2(0, 0));
  EscapeKeyButton(hud, "Exit", vec2(400, 850));
  Settle();
  EXPECT_EQ(keys::OpenPopupCount(engine()), 0);
  EXPECT_EQ(keys::FirstPopupButton(engine()), nullptr) << "Enter presses buttons of pop-ups only";
  cover.AddComponent<engine::Modal>();
  EXPECT_EQ(keys::OpenPopupCount(engine()), 1);
  EXPECT_EQ(keys::FirstPopupButton(engine()), ButtonNamed("UnderCover"))
      << "marked, the cover is a pop-up made of what is drawn after it";
  EXPECT_EQ(keys::EscapeButton(engine()), ButtonNamed("Exit"))
      << "its way out is the Escape button drawn after it";
}

TEST_F(KeyShortcutsTest, NamesAloneMakeNoShortcut) {
  SceneObject& hud = Canvas("Hud", 0);
  Button(hud, "HomeBtn", vec2(400, 850));
  Settle();
  EXPECT_EQ(keys::EscapeButton(engine()), nullptr) << "no button carries the Escape shortcut";
  EXPECT_FALSE(keys::PressHome(engine()));
}

TEST_F(KeyShortcutsTest, ButtonsThatCannotBePressedAreSkipped) {
  Popup(Canvas("Popups", 10), "Offer");
  Settle();
  // ButtonNamed returns a const pointer, but the button itself was not created const, so writing
  // through the cast is allowed. OfferOne drops out by not being interactable and OfferTwo,
  // further down, by being inactive.
  const_cast<engine::Button*>(ButtonNamed("OfferOne"))->interactable = false;
  EXPECT_EQ(keys::FirstPopupButton(engine()), ButtonNamed("OfferTwo"));
  h.Get("OfferTwo").SetActive(false);
  // The pop-up is still open here, but with no button left to press the answer is null.
  EXPECT_EQ(keys::FirstPopupButton(engine()), nullptr);
}

TEST_F(KeyShortcutsTest, EscapePressesTheHomeButtonOnlyWhenNothingCoversIt) {
  SceneObject& hud = Canvas("Hud", 0);
  EscapeKeyButton(hud, "Exit", vec2(400, 850));
  SceneObject& popup = Popup(Canvas("Popups", 10), "Objective");
  Settle();
  EXPECT_EQ(keys::EscapeButton(engine()), nullptr) << "the pop-up's backdrop covers it";
  EXPECT_FALSE(keys::PressHome(engine()));
  // Hiding the backdrop is enough to uncover Exit, with no new layout in between.
  popup.SetActive(false);
  EXPECT_EQ(keys::EscapeButton(engine()), ButtonNamed("Exit"));
  EXPECT_TRUE(keys::PressHome(engine()));
  h.Step();
  EXPECT_EQ(clicked, "Exit;");
}

// A die in front of a camera, counting the taps that reach it.
class TapCounter : public engine::Component {
public:
  int taps = 0;
  void OnPointerDown() override { ++taps; }
};

// Adds a camera at z = 10 and a die left at its default position, so the die shows in the middle
// of the screen. The die is found by its Space mark, and its TapCounter tells whether a tap really
// arrived.
class DieShortcutTest : public KeyShortcutsTest {
protected:
  void SetUp() override {
    SceneObject& cam = engine().CreateObject("MainCamera");
    cam.localPosition = vec3(0, 0, 10);
    cam.AddComponent<engine::Camera>();
    die = &engine().CreateObject("Cube");
    die->AddComponent<engine::BoxCollider>().size = vec3(1.4f);
    die->AddComponent<engine::KeyShortcut>().key = engine::Key::Space;
    counter = &die->AddComponent<TapCounter>();
    h.Step();
  }
  // Set in SetUp and not owned here; both point into the engine's objects and are valid only while
  // the harness lives.
  SceneObject* die = nullptr;
  TapCounter* counter = nullptr;
};

TEST_F(DieShortcutTest, SpaceTapsTheDieWhereItShows) {
  const auto point = keys::SpaceTapPoint(engine());
  // ASSERT ends the test when there is no point, so the optional is not dereferenced while empty.
  ASSERT_TRUE(point.has_value());
  EXPECT_NEAR(point->x, engine().screenWidth / 2.0f, 1.0f);
  EXPECT_NEAR(point->y, engine().screenHeight / 2.0f, 1.0f);
  EXPECT_TRUE(keys::TapDie(engine()));
  h.Step();
  EXPECT_EQ(counter->taps, 1);
}

TEST_F(DieShortcutTest, WithoutTheShortcutSpaceTapsNothing) {
  // The component stays on the die but no longer names Space, which shows that the key counts and
  // not the mere presence of a KeyShortcut.
  die->GetComponent<engine::KeyShortcut>()->key = engine::Key::Count;
  EXPECT_FALSE(keys::SpaceTapPoint(engine()).has_value());
  EXPECT_FALSE(keys::TapDie(engine()));
  h.Step();
  EXPECT_EQ(counter->taps, 0);
}

// Each obstacle is removed before the next one is set up, so every missing point has a single
// cause: first the pop-up, then the inactive die, then its place.
TEST_F(DieShortcutTest, NoTapWhereTheDieIsCoveredHiddenOrBehindTheCamera) {
  SceneObject& popup = Popup(Canvas("Popups", 10), "Objective");
  Settle();
  EXPECT_FALSE(keys::SpaceTapPoint(engine()).has_value()) << "covered by a pop-up";
  popup.SetActive(false);
  die->SetActive(false);
  EXPECT_FALSE(keys::SpaceTapPoint(engine()).has_value()) << "hidden";
  die->SetActive(true);
  // The camera stands at z = 10 and sees the die at z = 0, so a die at z = 20 lies on its other
  // side.
  die->localPosition = vec3(0, 0, 20);
  EXPECT_FALSE(keys::SpaceTapPoint(engine()).has_value()) << "behind the camera";
  EXPECT_FALSE(keys::TapDie(engine()));
  h.Step();
  EXPECT_EQ(counter->taps, 0);
}

} // namespace

// A confirmation whose first button costs the player: its second, marked the default, is the
// one Enter presses; a lower pop-up's default does not answer for the one above it.
TEST_F(KeyShortcutsTest, EnterPressesThePopupsDefaultButtonBeforeItsFirst) {
  SceneObject& popups = Canvas("Popups", 10);
  SceneObject& under = Popup(popups, "Under");
  // UnderOne is marked too, so that a search for defaults over all pop-ups would give itself away
  // by returning it once LeaveTwo is off.
  h.Get("UnderOne").AddComponent<engine::KeyShortcut>().pressedByEnter = true;
  Popup(popups, "Leave");
  h.Get("LeaveTwo").AddComponent<engine::KeyShortcut>().pressedByEnter = true;
  Settle();
  EXPECT_EQ(keys::FirstPopupButton(engine()), ButtonNamed("LeaveTwo"));
  h.Get("LeaveTwo").SetActive(false);
  EXPECT_EQ(keys::FirstPopupButton(engine()), ButtonNamed("LeaveOne"))
      << "without its default the first button answers, not the default of the one below";
  h.Get("Leave").SetActive(false);
  EXPECT_EQ(keys::FirstPopupButton(engine()), ButtonNamed("UnderOne"));
  under.SetActive(false);
  EXPECT_EQ(keys::FirstPopupButton(engine()), nullptr);
}

// Escape takes the top pop-up's way out; the one below and the home button are covered.
TEST_F(KeyShortcutsTest, EscapePressesTheWayOutOfTheTopPopupOnly) {
  SceneObject& hud = Canvas("Hud", 0);
  EscapeKeyButton(hud, "Exit", vec2(400, 850));
  SceneObject& popups = Canvas("Popups", 10);
  Popup(popups, "Settings");
  h.Get("SettingsTwo").AddComponent<engine::KeyShortcut>().key = engine::Key::Escape;
  SceneObject& top = Popup(popups, "Notice");
  h.Get("NoticeOne").AddComponent<engine::KeyShortcut>().key = engine::Key::Escape;
  Settle();
  // Three buttons carry Escape at this point: Exit, SettingsTwo and NoticeOne. Only the stacking
  // decides between them, and switching off one layer at a time moves the answer down to the next.
  EXPECT_EQ(keys::EscapeButton(engine()), ButtonNamed("NoticeOne"));
  top.SetActive(false);
  EXPECT_EQ(keys::EscapeButton(engine()), ButtonNamed("SettingsTwo"));
  h.Get("Settings").SetActive(false);
  EXPECT_EQ(keys::EscapeButton(engine()), ButtonNamed("Exit"));
}

TEST_F(KeyShortcutsTest, OpenPopupsAreCountedOverEveryCanvas) {
  SceneObject& hud = Canvas("Hud", 0);
  EscapeKeyButton(hud, "Exit", vec2(400, 850));
  SceneObject& high = Canvas("High", 10);
  SceneObject& first = Popup(high, "First");
  Popup(Canvas("Low", 5), "Under").SetActive(false);
  Settle();
  EXPECT_EQ(keys::OpenPopupCount(engine()), 1);
  Popup(high, "Second");
  h.Get("Under").SetActive(true);
  Settle();
  // First and Second on the canvas High plus Under on Low make 3.
  EXPECT_EQ(keys::OpenPopupCount(engine()), 3);
  // This switches off the Canvas component, not its object: First and Second stay active
  // themselves but no longer count, which leaves Under.
  high.GetComponent<engine::Canvas>()->SetEnabled(false);
  EXPECT_EQ(keys::OpenPopupCount(engine()), 1) << "a switched-off canvas shows none";
  first.SetActive(false);
  h.Get("Under").SetActive(false);
  // Second is still active, but its canvas remains switched off, so nothing is counted.
  EXPECT_EQ(keys::OpenPopupCount(engine()), 0);
}

TEST_F(KeyShortcutsTest, EscapeClosesThePopupWhoseCloseButtonCarriesTheShortcut) {
  // The back gesture in the browser is this press too.
  SceneObject& hud = Canvas("Hud", 0);
  EscapeKeyButton(hud, "Exit", vec2(400, 850));
  SceneObject& popup = Popup(Canvas("Popups", 10), "Settings");
  engine::Button& close = EscapeKeyButton(h.Get("SettingsPanel"), "Close", vec2(0, -100));
  // This listener joins the one that records the name, so one click both writes "Close;" and hides
  // the pop-up. It holds a reference, which works because the pop-up's object is only deactivated,
  // not destroyed.
  close.onClick.AddListener([&popup] { popup.SetActive(false); });
  Settle();
  EXPECT_TRUE(keys::PressEscape(engine()));
  h.Step();
  EXPECT_EQ(clicked, "Close;") << "the home button under the pop-up is not pressed";
  EXPECT_FALSE(popup.activeSelf());
  EXPECT_EQ(keys::OpenPopupCount(engine()), 0);
}

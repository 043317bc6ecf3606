// The open screens that hold the player (engine/ui/modal_stack.hpp): kept by the screens' own
// showing and hiding, in the order they are drawn whatever the order they opened in.
#include "engine/ui/modal_stack.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene_object.hpp"
#include "engine/ui/modal.hpp"
#include "engine/ui/ui_elements.hpp"
#include "engine/ui/ui_system.hpp"
#include "tests/engine/engine_test_support.hpp"

namespace {

using engine::SceneObject;
using engine_tests::QuietEngine;

// Builds canvases and screens in a quiet engine and reads the modal stack back as object names, so
// that expectations can be written as plain lists.
struct Screens {
  QuietEngine e;

  SceneObject& Canvas(const char* name, int sortOrder) {
    SceneObject& o = e.CreateObject(name);
    o.AddComponent<engine::RectTransform>();
    o.AddComponent<engine::Canvas>().sortOrder = sortOrder;
    return o;
  }
  // A screen under `parent`, closed until shown.
  static SceneObject& Screen(SceneObject& parent, const char* name) {
    SceneObject& o = parent.CreateChild(name);
    o.AddComponent<engine::RectTransform>().stretch = true;
    o.AddComponent<engine::Image>();
    // The object is switched off before the Modal is added, so the screen does not count as open
    // until a test activates it.
    o.SetActive(false);
    o.AddComponent<engine::Modal>();
    return o;
  }
  // The names of the open screens from the bottom to the top.
  std::vector<std::string> Open() const {
    std::vector<std::string> names;
    for (const engine::Modal* m : e.ui.modals.open())
      names.push_back(m->gameObject().name());
    return names;
  }
  std::string Top() const {
    // Top() gives null when no screen shows; the word "none" stands for that in the expectations.
    const engine::Modal* top = e.ui.modals.Top();
    return top ? top->gameObject().name() : "none";
  }
};

using Names = std::vector<std::string>;

TEST(ModalStack, ScreensStackAsTheyAreDrawnWhateverOrderTheyOpenIn) {
  Screens s;
  SceneObject& hud = s.Canvas("Hud", 0);
  SceneObject& popups = s.Canvas("Popups", 10);
  SceneObject& store = Screens::Screen(popups, "Store");
  SceneObject& notice = Screens::Screen(popups, "Notice"); // drawn after the store
  SceneObject& lesson = Screens::Screen(hud, "Lesson");    // on the lower canvas
  EXPECT_TRUE(s.e.ui.modals.empty());
  EXPECT_EQ(s.Top(), "none");

  notice.SetActive(true);
  store.SetActive(true); // opened later, drawn under the notice: it waits beneath
  lesson.SetActive(true);
  // The list runs from bottom to top. Lesson comes first because its canvas has order 0 against
  // 10, and Store precedes Notice as the earlier sibling, although Notice was opened before both.
  EXPECT_EQ(s.Open(), (Names{"Lesson", "Store", "Notice"}));
  EXPECT_EQ(s.Top(), "Notice");

  notice.SetActive(false);
  EXPECT_EQ(s.Top(), "Store");
  notice.SetActive(true);
  EXPECT_EQ(s.Top(), "Notice") << "opened again, it is drawn on top again";
  // Reopening the notice must not leave a second entry behind: three screens, three shown.
  EXPECT_EQ(s.e.ui.modals.ShownCount(), 3);
}

TEST(ModalStack, AScreenLeavesWhenItsObjectOrAHolderOfItIsSwitchedOffOrDestroyed) {
  Screens s;
  SceneObject& popups = s.Canvas("Popups", 10);
  SceneObject& group = popups.CreateChild("Group");
  SceneObject& inGroup = Screens::Screen(group, "InGroup");
  SceneObject& alone = Screens::Screen(popups, "Alone");
  inGroup.SetActive(true);
  alone.SetActive(true);
  ASSERT_EQ(s.Open(), (Names{"InGroup", "Alone"}));

  // Only the holder is switched off; the screen's own active flag stays on. That is why switching
  // the group back on is enough to reopen InGroup, and it returns to its place below Alone, not to
  // the top.
  group.SetActive(false);
  EXPECT_EQ(s.Open(), (Names{"Alone"})) << "a hidden holder hides the screen";
  group.SetActive(true);
  EXPECT_EQ(s.Open(), (Names{"InGroup", "Alone"}));

  s.e.Destroy(alone);
  // The list is read after a step, which gives the destruction a frame to take effect.
  s.e.Step(engine_tests::kFrame);
  EXPECT_EQ(s.Open(), (Names{"InGroup"})) << "a destroyed screen leaves";
  // Destroying the canvas object takes the group and the screen inside it along.
  s.e.Destroy(popups);
  s.e.Step(engine_tests::kFrame);
  EXPECT_TRUE(s.Open().empty());
}

TEST(ModalStack, AScreenOnASwitchedOffCanvasIsOpenButNotShown) {
  Screens s;
  SceneObject& low = s.Canvas("Low", 0);
  SceneObject& high = s.Canvas("High", 10);
  Screens::Screen(low, "Under").SetActive(true);
  Screens::Screen(high, "Over").SetActive(true);
  // This disables the Canvas component, not the object, so the screen under it stays active. It
  // remains in the open list, while Top() and ShownCount() pass over it.
  high.GetComponent<engine::Canvas>()->SetEnabled(false);
  EXPECT_EQ(s.Open(), (Names{"Under", "Over"}));
  EXPECT_EQ(s.Top(), "Under");
  EXPECT_EQ(s.e.ui.modals.ShownCount(), 1);
  low.GetComponent<engine::Canvas>()->SetEnabled(false);
  // Emptiness goes by what shows: neither screen was closed, yet with both canvases off the stack
  // counts as empty.
  EXPECT_TRUE(s.e.ui.modals.empty()) << "nothing that shows holds the player";
}

// The tree under Low is A, holding A1 (with A1x inside) and A2, followed by B; High holds H.
// Drawing goes depth first, so the order is A, A1, A1x, A2, B, and then H on the higher canvas.
TEST(ModalStack, DrawingOrderFollowsCanvasesThenTheHierarchy) {
  Screens s;
  SceneObject& low = s.Canvas("Low", 0);
  SceneObject& high = s.Canvas("High", 5);
  SceneObject& a = low.CreateChild("A");
  SceneObject& a1 = a.CreateChild("A1");
  SceneObject& a1x = a1.CreateChild("A1x");
  SceneObject& a2 = a.CreateChild("A2");
  SceneObject& b = low.CreateChild("B");
  SceneObject& h = high.CreateChild("H");
  SceneObject& loose = s.e.CreateObject("Loose"); // under no canvas
  struct Case {
    const SceneObject* first;
    const SceneObject* second;
    const char* why;
  };
  for (const Case& c :
       {Case{&a, &a1, "a holder before what it holds"}, Case{&a1, &a2, "siblings in their order"},
        Case{&a1x, &a2, "deeper under an earlier sibling"},
        Case{&a2, &b, "the last of A before its later sibling"},
        Case{&b, &h, "a lower canvas before a higher one"},
        Case{&loose, &a, "under no canvas before every canvas"}}) {
    SCOPED_TRACE(c.why);
    const auto canvases = s.e.ui.canvases();
    // Each pair is asked both ways round, so an answer that was true for any two objects would
    // fail.
    EXPECT_TRUE(engine::ModalStack::DrawnBefore(*c.first, *c.second, canvases));
    EXPECT_FALSE(engine::ModalStack::DrawnBefore(*c.second, *c.first, canvases));
  }
  // An object is not drawn before itself. A strict ordering needs this, and sorting with a
  // comparison that breaks it is undefined behaviour.
  EXPECT_FALSE(engine::ModalStack::DrawnBefore(a, a, s.e.ui.canvases()));
}

} // namespace

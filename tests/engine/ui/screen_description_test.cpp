// What the interface says in words (engine/ui/screen_description.hpp): the top-most pop-up's
// texts and pressable buttons, else every canvas's; the marked readouts wherever they show.
#include "engine/ui/screen_description.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene_object.hpp"
#include "engine/ui/modal.hpp"
#include "engine/ui/spoken_name.hpp"
#include "engine/ui/ui_elements.hpp"
#include "engine/ui/ui_system.hpp"
#include "tests/engine/engine_test_support.hpp"

namespace {

using engine::vec2;
using engine_tests::kFrame;
using engine_tests::QuietEngine;

// Builds small interfaces and describes them. Text and Button name their objects after their
// words, and offsets are taken from the centre of the parent.
struct Screen {
  QuietEngine e;

  engine::SceneObject& Canvas(const char* name, int sortOrder = 0) {
    auto& o = e.CreateObject(name);
    o.AddComponent<engine::Canvas>().sortOrder = sortOrder;
    o.AddComponent<engine::RectTransform>();
    return o;
  }
  engine::SceneObject& Box(engine::SceneObject& parent, const char* name, vec2 offset,
                           vec2 size = {300, 100}) {
    auto& o = parent.CreateChild(name);
    auto& rt = o.AddComponent<engine::RectTransform>();
    rt.offset = offset;
    rt.size = size;
    return o;
  }
  engine::Text& Text(engine::SceneObject& parent, const char* words, vec2 offset = {0, 0}) {
    auto& t = Box(parent, words, offset).AddComponent<engine::Text>();
    t.SetText(words);
    return t;
  }
  engine::Button& Button(engine::SceneObject& parent, const char* caption, vec2 offset) {
    auto& o = Box(parent, caption, offset);
    o.AddComponent<engine::Image>();
    auto& b = o.AddComponent<engine::Button>();
    // An empty caption makes a button with no text child, as a picture button has. The first
    // character is read directly, so the caption must not be null.
    if (*caption)
      Text(o, caption);
    return b;
  }
  // A pop-up: a backdrop that takes every press and holds the player, and its panel drawn
  // after it.
  engine::SceneObject& Popup(engine::SceneObject& canvas, const char* name) {
    // The Modal sits on the backdrop and the panel is the backdrop's sibling, so the words of a
    // pop-up are not found below the object that carries its Modal. The panel is returned for the
    // caller to fill; its parent is the pop-up's root.
    auto& root = Box(canvas, name, {0, 0});
    auto& backdrop = Box(root, "Backdrop", {0, 0});
    backdrop.GetComponent<engine::RectTransform>()->stretch = true;
    backdrop.AddComponent<engine::Image>();
    backdrop.AddComponent<engine::Modal>();
    root.GetComponent<engine::RectTransform>()->stretch = true;
    return Box(root, "Panel", {0, 0}, {800, 800});
  }
  engine::ScreenDescription Describe() {
    // Positions and sizes come from the layout, and whether a press reaches a button depends on
    // them, so a frame is stepped before the screen is described.
    e.Step(kFrame); // laid out
    engine::ScreenDescription d;
    engine::DescribeScreen(e, d);
    return d;
  }
};

std::vector<std::string> Texts(const engine::ScreenDescription& d) {
  // The count, not the length of the vector, says how many entries belong to this description, so
  // storage that is used again may hold more than that.
  return {d.texts.begin(), d.texts.begin() + static_cast<long>(d.textCount)};
}
std::vector<std::string> Captions(const engine::ScreenDescription& d) {
  std::vector<std::string> out;
  // Buttons are counted in the same way as the texts.
  for (size_t i = 0; i < d.buttonCount; ++i)
    out.push_back(d.buttons[i].caption);
  return out;
}
std::vector<std::string> Readouts(const engine::ScreenDescription& d) {
  return {d.readouts.begin(), d.readouts.begin() + static_cast<long>(d.readoutCount)};
}

using Words = std::vector<std::string>;

TEST(ScreenDescription, WithNoPopupEveryCanvasIsDescribedInDrawingOrder) {
  Screen s;
  auto& menu = s.Canvas("Menu");
  s.Text(menu, "TAVLON", {0, 600});
  s.Button(menu, "Play", {0, 0});
  auto& gear = s.Button(menu, "", {0, -300}); // a picture: named for the ear only
  gear.gameObject().AddComponent<engine::SpokenName>("Settings");
  s.Button(menu, "", {300, -300}); // no words, no name: nothing to call it
  auto& hud = s.Canvas("Hud", 1);
  s.Text(hud, "Find the key, then the <b>exit</b> door.", {0, -700});
  const auto d = s.Describe();
  EXPECT_FALSE(d.popupOpen);
  // The caption "Play" is listed with the buttons and not among the texts, and the <b> tags are
  // gone from the sentence. The canvas of order 0 comes before the one of order 1.
  EXPECT_EQ(Texts(d), (Words{"TAVLON", "Find the key, then the exit door."}));
  // The second unnamed button is missing: with neither a caption nor a SpokenName it is left out
  // instead of being listed as blank.
  EXPECT_EQ(Captions(d), (Words{"Play", "Settings"}));
}

TEST(ScreenDescription, AnOpenPopupIsAllThatIsDescribedAndTheTopMostWins) {
  Screen s;
  auto& canvas = s.Canvas("Game");
  s.Text(canvas, "Level 1", {0, 800});
  s.Button(canvas, "Roll", {0, -800});
  auto& energy = s.Popup(canvas, "Energy");
  s.Text(energy, "Your energy is finished", {0, 200});
  s.Button(energy, "Pay", {-200, -200});
  auto& notice = s.Popup(canvas, "Notice");
  s.Text(notice, "Not Enough Stars. Please watch Ad to continue", {0, 200});
  s.Button(notice, "OK", {0, -200});
  auto d = s.Describe();
  EXPECT_TRUE(d.popupOpen);
  // Both pop-ups are open on one canvas. Notice was made later and is drawn on top, so neither the
  // words of Energy nor those of the canvas beneath may appear.
  EXPECT_EQ(Texts(d), (Words{"Not Enough Stars. Please watch Ad to continue"}));
  EXPECT_EQ(Captions(d), (Words{"OK"}));

  // The parent of the panel is the pop-up's root, so this hides the backdrop with its Modal as
  // well. Hiding the panel alone would leave the Modal open.
  notice.parent()->SetActive(false);
  engine::DescribeScreen(s.e, d); // the same storage, described again
  // No frame is stepped in between, so the closed pop-up must already be gone from the stack, and
  // nothing of the previous description may remain.
  EXPECT_EQ(Texts(d), (Words{"Your energy is finished"}));
  EXPECT_EQ(Captions(d), (Words{"Pay"}));
}

TEST(ScreenDescription, ButtonsAPressWouldNotReachAreLeftOut) {
  Screen s;
  auto& canvas = s.Canvas("Menu");
  s.Button(canvas, "Play", {0, 0});
  // The buttons are 300 apart and 100 high, so they don't overlap, and each one after Play is left
  // out for its own reason: not interactable, inactive, or covered.
  s.Button(canvas, "Off", {0, 300}).interactable = false;
  auto& hidden = s.Button(canvas, "Gone", {0, 600});
  hidden.gameObject().SetActive(false);
  // A picture drawn over a button takes its presses.
  s.Button(canvas, "Covered", {0, -300});
  // At 400 x 200 the cover hides the whole 300 x 100 button but ends 150 short of Play. It is
  // added later, so it is drawn on top.
  s.Box(canvas, "Cover", {0, -300}, {400, 200}).AddComponent<engine::Image>();
  EXPECT_EQ(Captions(s.Describe()), (Words{"Play"}));
}

TEST(ScreenDescription, ReadoutsAreReadByNameWhereverTheyShowEvenUnderAPopup) {
  Screen s;
  auto& hud = s.Canvas("Hud");
  // The second argument marks the text as a readout, which is given as its name and words, here
  // "Coins: 150".
  s.Text(hud, "150", {-300, 800}).gameObject().AddComponent<engine::SpokenName>("Coins", true);
  auto& energy = s.Text(hud, "9/10", {300, 800});
  energy.gameObject().AddComponent<engine::SpokenName>("Energy", true);
  auto& popups = s.Canvas("Popups", 1);
  auto& panel = s.Popup(popups, "Clue");
  s.Text(panel, "The key is 6 tiles ahead.", {0, 100});
  auto d = s.Describe();
  EXPECT_EQ(Readouts(d), (Words{"Coins: 150", "Energy: 9/10"}));
  EXPECT_EQ(Texts(d), (Words{"The key is 6 tiles ahead."})) << "a readout is not a screen text";
  // The words are read from the Text at the moment of the description, so the new value shows
  // without another frame.
  energy.SetText("8/10");
  engine::DescribeScreen(s.e, d);
  EXPECT_EQ(Readouts(d), (Words{"Coins: 150", "Energy: 8/10"}));
}

TEST(ScreenDescription, PlainTextDropsTheTagsAndFoldsBlanks) {
  struct Case {
    const char* markup;
    const char* plain;
  };
  // A line break and a double blank each become one blank, and a blank at the end is dropped. In
  // the last case the "<" before the 3 opens no tag, and the text after it is kept whole, <i>
  // included.
  for (const Case& c :
       {Case{"<s color=#FF0000>Locate the Exit Tile</s>", "Locate the Exit Tile"},
        Case{"<b>GAME</b> <color=#FFD700>OVER</color>", "GAME OVER"},
        Case{"Roll the dice\nfor  Player Movement ", "Roll the dice for Player Movement"},
        Case{"2 < 3 and <i>not a tag</i>", "2 < 3 and <i>not a tag</i>"}}) {
    std::string out;
    engine::AppendPlainText(c.markup, out);
    EXPECT_EQ(out, c.plain) << c.markup;
  }
}

} // namespace

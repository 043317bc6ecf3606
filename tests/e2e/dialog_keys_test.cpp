// The window's keys on the real screens: Escape asks to go home and closes the dialog on top,
// Enter on a confirmation takes the safe choice.
#include <gtest/gtest.h>

#ifdef TAVLON_HAS_WINDOW

#include "game/scenes/main_menu_scene.hpp"
#include "game/scenes/scene_registry.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/ui/ui_popup.hpp"
#include "platform/glfw/key_shortcuts.hpp"
#include "tests/game/frontend/front_end_fixture.hpp"
#include "tests/support/gameplay_fixture.hpp"

namespace {

namespace keys = platform::glfw;

// A null object counts as not shown, so a failed lookup fails the checks that expect a screen open
// but passes those that expect it closed.
bool Shows(const engine::SceneObject* o) {
  return o && o->activeInHierarchy();
}

// Frames for a pressed key's tap to land and the pop-up to settle.
void Settle(testing_support::GameHarness& h) {
  h.Step(3);
}

class DialogKeys : public testing::Test {
protected:
  // The objective pop-up has to be gone first: Escape closes whatever dialog is on top, so with it
  // still open the first press would not ask to go home.
  void SetUp() override {
    ASSERT_TRUE(f.StepToObjectiveAndClose()) << f.lastError();
    f.harness().StepSeconds(1.0);
  }
  // Reads through the fixture's UI on each call, so it needs the game-play scene to be loaded.
  engine::SceneObject* Warning() const { return &f.ui()->warningPopUp->gameObject(); }
  // Level 4: the whole display shows from the start.
  testing_support::GamePlayFixture f{{.levelIndex = 3}};
};

TEST_F(DialogKeys, EscapeAsksToGoHomeAndEnterThenStays) {
  ASSERT_TRUE(keys::PressHome(f.engine()));
  Settle(f.harness());
  ASSERT_TRUE(Shows(Warning()));
  EXPECT_EQ(f.engine().time.timeScale, 0.0f) << "the game waits while it asks";
  ASSERT_TRUE(keys::PressFirstPopupButton(f.engine()));
  Settle(f.harness());
  EXPECT_FALSE(Shows(Warning()));
  EXPECT_EQ(f.engine().time.timeScale, 1.0f);
  // A hidden pop-up and a running clock would also fit a trip to the menu; the scene's name tells
  // staying from leaving.
  EXPECT_EQ(f.engine().scenes.activeSceneName(), game::kGamePlayScene) << "Enter did not leave";
}

TEST_F(DialogKeys, ASecondEscapeDismissesTheHomeConfirmation) {
  ASSERT_TRUE(keys::PressHome(f.engine()));
  Settle(f.harness());
  ASSERT_TRUE(Shows(Warning()));
  // The same key as before, but now the confirmation is on top, so this press dismisses it and the
  // clock must go from 0 back to 1.
  ASSERT_TRUE(keys::PressHome(f.engine()));
  Settle(f.harness());
  EXPECT_FALSE(Shows(Warning()));
  EXPECT_EQ(f.engine().time.timeScale, 1.0f);
  EXPECT_EQ(f.engine().scenes.activeSceneName(), game::kGamePlayScene);
}

TEST_F(DialogKeys, EscapeClosesTheTopScreenOnlyAndEnterCannotBuy) {
  struct Case {
    const char* opener;
    engine::SceneObject* screen;
  };
  // Each pass has to leave its screen closed, since the next opener is clicked on the display
  // beneath.
  for (const Case c :
       {Case{"SettingBtn", f.ui()->SettingScreen}, Case{"StoreBtn", f.harness().Find("StorePanel")},
        Case{"HintPopupBtn", f.ui()->hintPopup}}) {
    ASSERT_TRUE(f.harness().Click(*f.harness().Get(c.opener).GetComponent<engine::Button>()))
        << c.opener << ": " << f.harness().lastError();
    Settle(f.harness());
    ASSERT_TRUE(Shows(c.screen)) << c.opener;
    ASSERT_TRUE(keys::PressHome(f.engine())) << c.opener;
    Settle(f.harness());
    EXPECT_FALSE(Shows(c.screen)) << c.opener << ": Escape closes it";
    EXPECT_FALSE(Shows(Warning())) << c.opener << ": and does not ask to go home";
  }
  // Enter on the store is its Close, never a purchase.
  const int coins = f.engine().prefs().GetInt("Coins");
  // The balance is read before the store opens, so a purchase made by the key press would show as
  // a difference at the end.
  ASSERT_TRUE(f.harness().Click(*f.ui()->store));
  Settle(f.harness());
  ASSERT_TRUE(keys::PressFirstPopupButton(f.engine()));
  Settle(f.harness());
  EXPECT_FALSE(Shows(f.harness().Find("StorePanel")));
  EXPECT_EQ(f.engine().prefs().GetInt("Coins"), coins);
}

TEST(DialogKeysInTheMenu, EscapeClosesTheSettingsAndTheStore) {
  front_end_testing::FrontEnd fe;
  fe.h.LoadScene(game::kMainMenuScene);
  fe.h.StepSeconds(0.5);
  for (const char* opener : {game::kSettingButtonName, game::kShopButtonName}) {
    ASSERT_TRUE(fe.h.Click(fe.ButtonNamed(opener))) << opener << ": " << fe.h.lastError();
    Settle(fe.h);
    // The main screen hides while either screen is open. Without this check, an opener that did
    // nothing would still pass the one after Escape.
    ASSERT_FALSE(Shows(fe.h.Find(game::kMainScreenName))) << opener;
    ASSERT_TRUE(keys::PressHome(fe.h.engine())) << opener;
    Settle(fe.h);
    EXPECT_TRUE(Shows(fe.h.Find(game::kMainScreenName))) << opener << ": back on the main screen";
  }
}

} // namespace

#endif // TAVLON_HAS_WINDOW

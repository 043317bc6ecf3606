// The window's keys on the real screens: Escape asks to go home and closes the dialog on top,
// Enter on a confirmation takes the safe choice.
#include <gtest/gtest.h>

#ifdef TAVLON_HAS_WINDOW

#include "engine/core/scene_manager.hpp"
#include "engine/net/reachability.hpp"
#include "game/board/energy_container.hpp"
#include "game/board/rolling_dice.hpp"
#include "game/scenes/main_menu_scene.hpp"
#include "game/scenes/scene_registry.hpp"
#include "game/ui/hints.hpp"
#include "game/ui/popups.hpp"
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
  void SetUp() override {
    ASSERT_TRUE(f.StepToObjectiveAndClose()) << f.lastError();
    f.harness().StepSeconds(1.0);
  }
  engine::SceneObject* Warning() const { return &f.ui()->popups->warningPopUp->gameObject(); }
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
  for (const Case c : {Case{"SettingBtn", f.ui()->popups->SettingScreen},
                       Case{"StoreBtn", f.harness().Find("StorePanel")},
                       Case{"HintPopupBtn", f.ui()->popups->hintPopup}}) {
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
  ASSERT_TRUE(f.harness().Click(*f.ui()->store));
  Settle(f.harness());
  ASSERT_TRUE(keys::PressFirstPopupButton(f.engine()));
  Settle(f.harness());
  EXPECT_FALSE(Shows(f.harness().Find("StorePanel")));
  EXPECT_EQ(f.engine().prefs().GetInt("Coins"), coins);
}

// A ring of one-step rolls for level 4: `tile` first after the start, then empty tiles.
testing_support::GamePlayFixture RingWith(game::TileContent tile) {
  using F = testing_support::GamePlayFixture;
  std::vector<game::TileContent> tiles{F::TileOf(game::TileType::START_TILE), tile};
  for (int i = 0; i < 12; ++i)
    tiles.push_back(F::TileOf(game::TileType::None));
  tiles.push_back(F::TileOf(game::TileType::KEY));
  tiles.push_back(F::TileOf(game::TileType::EXITDOOR));
  return testing_support::GamePlayFixture(
      {.content = F::ContentWithLevel(F::MakeLevel(std::move(tiles)), 3), .levelIndex = 3});
}

// Where every choice of a pop-up costs the player (stars, an advertisement, a penalty), no key
// makes it: Enter and Escape press nothing, and the pop-up waits for a press.
TEST(DialogKeysOnChoicesThatCost, EnterAndEscapePressNothing) {
  using F = testing_support::GamePlayFixture;
  struct Case {
    const char* name;
    game::TileContent tile;
    int rolls;           // one-step rolls until the pop-up opens
    bool energyPopUp;    // the energy pop-up, else the penalty pop-up
    const char* message; // what the pop-up says
  };
  const Case cases[] = {
      {"energy", F::TileOf(game::TileType::None), 10, true, "YOUR ENERGY IS FINISHED"},
      {"half energy", F::Punishment(game::PunishmentType::ENERGY_GET_HALF), 1, false,
       "The energy will get half"},
      {"game over", F::Punishment(game::PunishmentType::GAME_OVER), 1, false, "The game is over"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    F f = RingWith(c.tile);
    f.engine().prefs().SetInt("Stars", 50);
    ASSERT_TRUE(f.StepToObjectiveAndClose()) << f.lastError();
    for (int roll = 0; roll < c.rolls; ++roll)
      ASSERT_TRUE(f.RollAndWalk(1)) << f.lastError();
    game::UiPopUp* popup = c.energyPopUp ? static_cast<game::UiPopUp*>(f.ui()->popups->twoBtnPopUp)
                                         : f.ui()->popups->punishmentPopup;
    ASSERT_TRUE(f.StepUntilOpen(popup, 3.0));
    f.harness().StepSeconds(1.0);
    ASSERT_EQ(f.PopupText(popup), c.message);
    const int cells = f.energy()->currentEnergyCells;
    EXPECT_FALSE(keys::PressFirstPopupButton(f.engine())) << "Enter";
    EXPECT_FALSE(keys::PressHome(f.engine())) << "Escape";
    f.harness().StepSeconds(1.0);
    EXPECT_EQ(f.engine().prefs().GetInt("Stars"), 50);
    ASSERT_EQ(f.engine().scenes.activeSceneName(), game::kGamePlayScene) << "the level is on";
    EXPECT_TRUE(f.IsOpen(popup)) << "it waits for the player's press";
    EXPECT_EQ(f.energy()->currentEnergyCells, cells);
  }
}

// At an empty bar that neither stars nor an ad can fill, Escape asks the leave question; Enter
// presses the notice's OK, which only brings the energy pop-up back.
TEST(DialogKeysAtTheWall, EscapeAsksToLeaveAndEnterOnlyClosesTheNotice) {
  testing_support::GamePlayFixture f =
      RingWith(testing_support::GamePlayFixture::TileOf(game::TileType::None));
  ASSERT_TRUE(f.StepToObjectiveAndClose()) << f.lastError();
  for (int roll = 0; roll < 10; ++roll)
    ASSERT_TRUE(f.RollAndWalk(1)) << f.lastError();
  game::UiManager& ui = *f.ui();
  ASSERT_TRUE(f.StepUntilOpen(ui.popups->twoBtnPopUp, 3.0));
  f.engine().network.Force(false);
  const auto reachTheNotice = [&] {
    ASSERT_TRUE(f.ClickPopupButton(ui.popups->twoBtnPopUp, 1)) << f.lastError();
    ASSERT_TRUE(f.StepUntilOpen(ui.popups->oneBtnPopUp, 2.0));
    f.harness().StepSeconds(1.0);
    ASSERT_EQ(f.PopupText(ui.popups->oneBtnPopUp), "OOPS! INTERNET CONNECTION IS REQUIRED");
  };
  reachTheNotice();
  ASSERT_TRUE(keys::PressFirstPopupButton(f.engine()));
  Settle(f.harness());
  EXPECT_FALSE(f.IsOpen(ui.popups->oneBtnPopUp));
  EXPECT_TRUE(f.IsOpen(ui.popups->twoBtnPopUp)) << "Enter did not leave";
  EXPECT_FALSE(Shows(&ui.popups->warningPopUp->gameObject()));

  reachTheNotice();
  ASSERT_TRUE(keys::PressHome(f.engine()));
  Settle(f.harness());
  ASSERT_TRUE(Shows(&ui.popups->warningPopUp->gameObject())) << "Escape asks whether to leave";
  EXPECT_EQ(f.PopupText(ui.popups->warningPopUp), "Are you sure you want to leave the game?");
  ASSERT_TRUE(keys::PressHome(f.engine())); // and a second Escape stays
  Settle(f.harness());
  EXPECT_FALSE(Shows(&ui.popups->warningPopUp->gameObject()));
  EXPECT_TRUE(f.IsOpen(ui.popups->twoBtnPopUp));
  EXPECT_EQ(f.engine().scenes.activeSceneName(), game::kGamePlayScene);
}

TEST(DialogKeysInTheHintLesson, EnterTakesTheFreeHintAndOnlyThenTheDieRolls) {
  // Level 3 teaches hints: its dimmed board holds the player until the free hint is taken.
  testing_support::GamePlayFixture f{{.levelIndex = 2}};
  ASSERT_TRUE(f.StepToObjectiveAndClose()) << f.lastError();
  f.harness().Step();
  game::UiManager& ui = *f.ui();
  ASSERT_TRUE(Shows(ui.hints->blackscreen));
  EXPECT_FALSE(keys::TapDie(f.engine())) << "Space finds the die covered";
  EXPECT_EQ(keys::OpenPopupCount(f.engine()), 1);
  ASSERT_EQ(keys::FirstPopupButton(f.engine()), ui.hints->hintBtn);
  ASSERT_TRUE(keys::PressFirstPopupButton(f.engine()));
  Settle(f.harness());
  EXPECT_FALSE(Shows(ui.hints->blackscreen));
  EXPECT_EQ(keys::OpenPopupCount(f.engine()), 0);
  EXPECT_TRUE(keys::TapDie(f.engine()));
  Settle(f.harness());
  EXPECT_TRUE(f.dice()->isRolling);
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

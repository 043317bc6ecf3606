/*
 * Drives the main menu through button clicks and checks which screen shows, which sounds played,
 * which scene follows and what is stored. Menu walks from the splash to the main menu before a
 * test body starts, and Press clicks a button and runs one frame so that the effect can be read.
 * The level tests meet in the STARTING_LEVEL preference: LevelLoad writes it, and the real game
 * scene starts from it.
 */
#include <gtest/gtest.h>

#include "engine/core/scene_manager.hpp"
#include "engine/core/scene_object.hpp"
#include "game/board/game_controller.hpp"
#include "game/frontend/main_menu_ui_manager.hpp"
#include "tests/game/frontend/front_end_fixture.hpp"

namespace {

using front_end_testing::FrontEnd;

int Clicks(const engine::Engine& e) {
  int n = 0;
  for (const auto& s : e.audio.played())
    n += s.clip == "click" && s.source == "BtnAudio";
  return n;
}

struct Menu : FrontEnd {
  game::MainMenuUiManager* menu = nullptr;
  explicit Menu(bool stubGamePlay = true) : FrontEnd({}, stubGamePlay) {
    ToMainMenu();
    menu = h.FindComponent<game::MainMenuUiManager>();
    if (!menu)
      throw std::runtime_error("no MainMenuUiManager in the menu");
    // Sounds played on the way to the menu are dropped, so Clicks counts from zero.
    engine().audio.ClearPlayed();
  }
  bool Press(std::string_view button) {
    // Kept from before the step, since the press may replace the scene and its buttons.
    const bool ok = h.Click(ButtonNamed(button));
    h.Step();
    return ok;
  }
};

TEST(MainMenuUiManager, OpensOnTheMainScreenWithTheWallet) {
  // FrontEnd rather than Menu: Menu's constructor has already built the menu, too late for these
  // two preferences to be stored first.
  FrontEnd f;
  f.h.prefs().SetInt("Coins", 1250);
  f.h.prefs().SetInt("Stars", 7);
  f.ToMainMenu();
  EXPECT_TRUE(f.Shows(game::kMainScreenName));
  EXPECT_FALSE(f.Shows(game::kSettingScreenName));
  EXPECT_FALSE(f.Shows(game::kShopScreenName));
  EXPECT_EQ(f.h.Get(game::kWalletCoinsName).GetComponent<engine::Text>()->text(), "1250");
  EXPECT_EQ(f.h.Get(game::kWalletStarsName).GetComponent<engine::Text>()->text(), "7");
  EXPECT_EQ(f.h.Find(game::kEndingScreenName), nullptr) << "only the last level's win ends";
}

TEST(MainMenuUiManager, ScreenSwapsEachPlayTheClick) {
  struct Case {
    const char* open;
    const char* close;
    const char* screen;
  };
  for (const Case c :
       {Case{game::kSettingButtonName, game::kSettingCloseButtonName, game::kSettingScreenName},
        Case{game::kShopButtonName, game::kShopCloseButtonName, game::kShopScreenName}}) {
    // A new menu for each case restarts the count: one click after opening, two after closing.
    Menu m;
    ASSERT_TRUE(m.Press(c.open)) << m.h.lastError();
    EXPECT_FALSE(m.Shows(game::kMainScreenName)) << c.open;
    EXPECT_TRUE(m.Shows(c.screen)) << c.open;
    EXPECT_EQ(Clicks(m.engine()), 1) << c.open;
    // The main screen's buttons are hidden with it.
    EXPECT_FALSE(m.h.Click(m.ButtonNamed(game::kPlayButtonName))) << c.open;

    ASSERT_TRUE(m.Press(c.close)) << m.h.lastError();
    EXPECT_TRUE(m.Shows(game::kMainScreenName)) << c.close;
    EXPECT_FALSE(m.Shows(game::kSettingScreenName)) << c.close;
    EXPECT_FALSE(m.Shows(game::kShopScreenName)) << c.close;
    EXPECT_EQ(Clicks(m.engine()), 2) << c.close;
  }
}

TEST(MainMenuUiManager, PlayLoadsTheGamePlayLoadingSceneWithoutAClick) {
  Menu m;
  ASSERT_TRUE(m.Press(game::kPlayButtonName)) << m.h.lastError();
  EXPECT_EQ(m.engine().scenes.activeSceneName(), game::kGamePlayLoadingScene);
  EXPECT_EQ(Clicks(m.engine()), 0);
  ASSERT_TRUE(m.h.StepUntil(
      [&] { return m.engine().scenes.activeSceneName() == game::kGamePlayScene; }, 5.0));
}

TEST(MainMenuUiManager, LevelLoadStoresTheStartingLevel) {
  Menu m;
  m.menu->LevelLoad(2);
  // With -1 as the fallback, a missing value cannot pass for a stored 0 in the second check.
  EXPECT_EQ(m.h.prefs().GetInt("STARTING_LEVEL", -1), 2);
  m.menu->LevelLoad(0);
  EXPECT_EQ(m.h.prefs().GetInt("STARTING_LEVEL", -1), 0);
}

TEST(MainMenuUiManager, LevelLoadThenPlayStartsThatLevel) {
  Menu m(/*stubGamePlay=*/false);
  m.menu->LevelLoad(2);
  ASSERT_TRUE(m.Press(game::kPlayButtonName)) << m.h.lastError();
  ASSERT_TRUE(m.h.StepUntil(
      [&] {
        // Instance can be empty while the game scene is still on its way, so it is checked before
        // the level number.
        const auto* c = game::GameController::Instance.get();
        return c && c->levelnumber > 0;
      },
      5.0));
  EXPECT_EQ(m.engine().scenes.activeSceneName(), game::kGamePlayScene);
  // The preference counts levels from 0 and levelnumber from 1, so a stored 2 starts level 3.
  EXPECT_EQ(game::GameController::Instance->levelnumber, 3);
  EXPECT_EQ(m.h.prefs().GetInt("STARTING_LEVEL"), 2);
}

} // namespace

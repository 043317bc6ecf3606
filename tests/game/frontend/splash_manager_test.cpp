/*
 * Follows the splash scene down its two paths: without a stored consent it stays on the pop-up
 * with the services idle, and with one it shows the loading screen, starts them and goes on to the
 * main menu. The tests choose the path by writing the "consent" preference before loading the
 * scene, or by playing through the pop-up with ToMainMenu. The last two return to the splash
 * within one run, where the consent given earlier must still hold.
 */
#include <gtest/gtest.h>

#include "engine/core/scene_manager.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/log/log.hpp"
#include "game/ads/ad_manager.hpp"
#include "game/board/game_controller.hpp"
#include "game/frontend/loading_scene.hpp"
#include "game/ui/popups.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/ui/ui_popup.hpp"
#include "services/ads/local_ad_network.hpp"
#include "tests/game/frontend/front_end_fixture.hpp"

namespace {

using front_end_testing::FrontEnd;

bool AnyLogLineContains(const engine::Log& log, std::string_view fragment) {
  return log.Contains(fragment);
}

TEST(SplashManager, FirstLaunchAsksForConsentAndStartsNothing) {
  FrontEnd f;
  f.h.LoadScene(game::kSplashScene);
  // Five seconds is also the limit within which the stored-consent test must reach the main menu,
  // so staying on the splash is not just a matter of waiting too briefly.
  f.h.StepSeconds(5.0);

  EXPECT_TRUE(f.Shows(game::kConsentPopupName));
  EXPECT_FALSE(f.Shows(game::kLoadingScreenName));
  EXPECT_FLOAT_EQ(f.h.Get(game::kLoadingBarName).GetComponent<engine::Image>()->fillAmount(), 0.0f);
  // This reads the object's own switch, where Shows would also be false for a missing object or a
  // hidden parent.
  EXPECT_FALSE(f.h.Get("AdsObj").activeSelf());
  EXPECT_FALSE(f.h.Get("FirebaseObj").activeSelf());
  EXPECT_EQ(f.engine().scenes.activeSceneName(), game::kSplashScene);

  // Nothing reached the services: no event, no refusal, no ad network start-up or request.
  EXPECT_TRUE(f.Events().empty());
  EXPECT_FALSE(AnyLogLineContains(f.h.log(), "refused"));
  // The stored-consent test expects this same text once the services start, which gives its
  // absence here a meaning.
  EXPECT_FALSE(AnyLogLineContains(f.h.log(), "LoadRewardedAd"));
  auto* network = dynamic_cast<services::LocalAdNetwork*>(f.host->ads.get());
  ASSERT_NE(network, nullptr);
  EXPECT_FALSE(network->isInitialized());
  EXPECT_FALSE(game::AdManager::instance);
}

TEST(SplashManager, StoredConsentGoesStraightToTheLoadingScreen) {
  FrontEnd f;
  f.h.prefs().SetString("consent", "agreed");
  f.h.LoadScene(game::kSplashScene);
  f.h.Step();

  EXPECT_FALSE(f.Shows(game::kConsentPopupName));
  EXPECT_TRUE(f.Shows(game::kLoadingScreenName));
  EXPECT_TRUE(f.Shows("AdsObj"));
  EXPECT_TRUE(f.Shows("FirebaseObj"));
  EXPECT_TRUE(game::AdManager::instance);

  ASSERT_TRUE(f.h.StepUntil(
      [&] { return f.engine().scenes.activeSceneName() == game::kMainMenuScene; }, 5.0));
  // No button was pressed in this run, so no agreement may be recorded.
  EXPECT_FALSE(f.HasDesignEvent("Splash:ConsentPopup:Agreed"));
  // The services started: the rewarded ad unit was asked for a load.
  EXPECT_TRUE(f.h.log().Contains("LoadRewardedAd"));
}

TEST(SplashManager, AnyOtherStoredTextAsksAgain) {
  // Some of these differ from "agreed" only by a capital or a trailing space: the stored text has
  // to match exactly.
  for (const char* stored : {"", "Agreed", "agreed ", "yes", "declined"}) {
    FrontEnd f;
    f.h.prefs().SetString("consent", stored);
    f.h.LoadScene(game::kSplashScene);
    f.h.StepSeconds(3.0);
    EXPECT_TRUE(f.Shows(game::kConsentPopupName)) << '"' << stored << '"';
    EXPECT_FALSE(f.Shows(game::kLoadingScreenName)) << '"' << stored << '"';
    EXPECT_FALSE(f.h.Get("AdsObj").activeSelf()) << '"' << stored << '"';
  }
}

TEST(SplashManager, ComingBackSkipsTheConsentAndKeepsTheFirstManagers) {
  FrontEnd f;
  f.ToMainMenu();
  // A plain address kept for comparison: after the second splash, instance must still point to
  // this very object.
  game::AdManager* first = game::AdManager::instance.get();
  ASSERT_NE(first, nullptr);
  const size_t eventsBefore = f.Events().size();

  // What the in-game home button does: load "splash" again.
  f.engine().scenes.LoadScene(game::kSplashScene);
  f.h.Step(2);
  EXPECT_FALSE(f.Shows(game::kConsentPopupName));
  EXPECT_TRUE(f.Shows(game::kLoadingScreenName));
  EXPECT_EQ(game::AdManager::instance.get(), first);
  ASSERT_TRUE(f.h.StepUntil(
      [&] { return f.engine().scenes.activeSceneName() == game::kMainMenuScene; }, 5.0));

  int agreed = 0;
  for (const auto& r : f.Events()) {
    if (const auto* d = std::get_if<services::DesignEvent>(&r))
      agreed += d->id == "Splash:ConsentPopup:Agreed";
  }
  // ToMainMenu recorded the one agreement; a second would mean that the return had counted it
  // again.
  EXPECT_EQ(agreed, 1);
  EXPECT_GE(f.Events().size(), eventsBefore);
}

TEST(SplashManager, TheHomeButtonLeadsBackWithoutTheConsent) {
  FrontEnd f({}, /*stubGamePlay=*/false);
  f.h.prefs().SetInt("STARTING_LEVEL", 3); // level 1 hides the header with its home button
  f.ToMainMenu();
  ASSERT_TRUE(f.h.Click(f.ButtonNamed(game::kPlayButtonName))) << f.h.lastError();
  // Looks the manager up on every call, as Instance can be empty until the game scene is built;
  // the wait below tests Instance before it calls this.
  auto ui = [] { return game::GameController::Instance->uiManager; };
  ASSERT_TRUE(f.h.StepUntil(
      [&] {
        return game::GameController::Instance && ui()->popups->oneBtnPopUp &&
               ui()->popups->oneBtnPopUp->gameObject().activeInHierarchy();
      },
      10.0));
  f.h.StepSeconds(1.0); // the objective pop-up flies in
  ASSERT_TRUE(f.h.Click(*ui()->popups->oneBtnPopUp->btnOne)) << f.h.lastError();
  f.h.Step();
  // Home opens a warning first; the splash is loaded after the warning's first button is pressed.
  ASSERT_TRUE(f.h.Click(*ui()->home)) << f.h.lastError();
  f.h.Step();
  ASSERT_TRUE(ui()->popups->warningPopUp->gameObject().activeInHierarchy());
  ASSERT_TRUE(f.h.Click(*ui()->popups->warningPopUp->btnOne)) << f.h.lastError(); // leave
  f.h.Step();

  EXPECT_EQ(f.engine().scenes.activeSceneName(), game::kSplashScene);
  EXPECT_FALSE(f.Shows(game::kConsentPopupName));
  EXPECT_TRUE(f.Shows(game::kLoadingScreenName));
  // The clock must be at normal speed after leaving, whatever the pop-ups did to it.
  EXPECT_FLOAT_EQ(f.engine().time.timeScale, 1.0f);
  ASSERT_TRUE(f.h.StepUntil(
      [&] { return f.engine().scenes.activeSceneName() == game::kMainMenuScene; }, 5.0));
}

} // namespace

/*
 * Plays the interstitial advertisement through the real game scene and checks what the player, the
 * saved progress and the analytics see of it. Each test builds its own AdsGame and waits until an
 * advertisement is loaded or its loads have failed. The shows go either through the game
 * controller, which asks for the next level, or straight through the manager, which asks for
 * nothing. Results are read from counts of log lines, from the recorded events and from the saved
 * STARTING_LEVEL, a zero-based index one below the level number.
 */
#include "game/ads/interstitial_ad_manager.hpp"

#include <gtest/gtest.h>

#include "engine/core/ref.hpp"

#include <algorithm>

#include "engine/core/scene_manager.hpp"
#include "game/board/game_controller.hpp"
#include "game/ui/popups.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/ui/ui_popup.hpp"
#include "tests/game/ads/ads_fixture.hpp"

namespace {

using ads_test::AdsGame;

// Merges three kinds of analytics record into one list of strings, in the order they were sent, so
// a single comparison checks both content and order. Records before `from` and those of other
// advertisement types are left out.
std::vector<std::string> InterstitialTrail(const AdsGame& g, size_t from) {
  std::vector<std::string> seen;
  for (const auto& r : g.EventsFrom(from)) {
    if (const auto* d = std::get_if<services::DesignEvent>(&r)) {
      if (d->id.starts_with("applovin:iad"))
        seen.push_back(d->id);
    } else if (const auto* a = std::get_if<services::AdEvent>(&r)) {
      if (a->type == services::AdType::Interstitial)
        seen.push_back(a->placement);
    } else if (const auto* m = std::get_if<services::MeasurementEvent>(&r)) {
      // The fourth parameter must hold a string, since std::get throws otherwise; with the value
      // INTER the entry reads "ad_impression INTER".
      if (m->name == "ad_impression")
        seen.push_back(m->name + " " + std::get<std::string>(m->params[3].value));
    }
  }
  return seen;
}

TEST(InterstitialAdManager, InitialisesWhenTheSdkIsReadyAndLoadsItsUnit) {
  AdsGame g;
  ASSERT_TRUE(g.StepUntilInterstitialReady());
  EXPECT_EQ(g.LogCount("InitializeInterstitialAds"), 1u);
  EXPECT_EQ(g.LogCount("LoadInterstitial"), 1u);
  EXPECT_EQ(g.LogCount("OnInterstitialLoadedEvent"), 1u);
  EXPECT_EQ(g.interstitial().adUnitId, g.host->settings.interstitialAdUnitId);
  // Exactly one subscriber for each event: with none it would go unhandled, with two a single
  // close would be handled twice.
  const services::FullScreenAdEvents& e = g.network->interstitial;
  for (size_t count : {e.onAdLoaded.subscriberCount(), e.onAdLoadFailed.subscriberCount(),
                       e.onAdDisplayed.subscriberCount(), e.onAdClicked.subscriberCount(),
                       e.onAdHidden.subscriberCount(), e.onAdDisplayFailed.subscriberCount(),
                       e.onAdRevenuePaid.subscriberCount()}) {
    EXPECT_EQ(count, 1u);
  }
}

TEST(InterstitialAdManager, TheNextLevelFollowsTheCloseOfAnInterstitial) {
  AdsGame g;
  game::GameController* gc = &g.gc();
  ASSERT_TRUE(g.h().StepUntil([&] { return g.LogCount("LoadInterstitial") > 0; }, 2.0));

  const engine::Ref<game::GameController> scene = gc; // reads null once the scene has gone
  ASSERT_TRUE(g.StepUntilInterstitialReady());
  g.h().Step(2);
  EXPECT_TRUE(scene) << "the level stays until the press";
  EXPECT_EQ(g.engine().prefs().GetInt("STARTING_LEVEL", -1), 3);
  // Taken after the first load, so that load's own request stays out of the trail compared below.
  const size_t from = g.EventCount();
  gc->ShowAd_OnNextLevel();
  ASSERT_TRUE(g.network->isShowing());
  ASSERT_TRUE(g.WatchAndClose());
  EXPECT_EQ(g.engine().prefs().GetInt("STARTING_LEVEL", -1), 4);
  // The new index is already saved at the close; the scene itself is replaced in this further
  // step, after which `gc` must not be used.
  g.h().Step();
  ASSERT_NE(game::GameController::Instance.get(), nullptr);
  EXPECT_FALSE(scene) << "the scene was loaded again";
  EXPECT_EQ(game::GameController::Instance->levelnumber, 5);

  // The closing iad_Requested belongs to the load that follows the close.
  const std::vector<std::string> expected = {"applovin:iad:iadShowCall",
                                             "applovin:iad:iadWillDisplay",
                                             "iad_Show",
                                             "iad_Displayed",
                                             "ad_impression INTER",
                                             "iad_Requested"};
  EXPECT_EQ(InterstitialTrail(g, from), expected);
}

TEST(InterstitialAdManager, ADisplayFailureTellsThePlayerAndGoesOnWithoutTheAd) {
  AdsGame g;
  ASSERT_TRUE(g.StepUntilInterstitialReady());
  game::GameController* gc = &g.gc();
  g.network->InjectDisplayFailures(1);
  gc->ShowAd_OnNextLevel();
  ASSERT_TRUE(
      g.h().StepUntil([&] { return g.LogCount("OnInterstitialAdFailedToDisplayEvent") > 0; }));
  // One load from the start and one after the failed display, so a later show can have an
  // advertisement.
  EXPECT_EQ(g.LogCount("LoadInterstitial"), 2u);
  const auto placements = g.AdPlacements();
  EXPECT_NE(std::find(placements.begin(), placements.end(), "iad_FailedToShow"), placements.end());
  game::UiManager& ui = *gc->uiManager;
  EXPECT_EQ(g.f.PopupText(ui.popups->oneBtnPopUp), "No video available right now");
  EXPECT_EQ(g.engine().prefs().GetInt("STARTING_LEVEL", -1), 3) << "until the player presses";
  ASSERT_TRUE(g.f.ClickPopupButton(ui.popups->oneBtnPopUp)) << g.f.lastError();
  EXPECT_EQ(g.engine().prefs().GetInt("STARTING_LEVEL", -1), 4);
}

TEST(InterstitialAdManager, ClosingOnTheLastLevelLeadsToTheMainMenu) {
  // Index 5 is the last level here, so there is no next one to load.
  AdsGame g({.levelIndex = 5});
  ASSERT_TRUE(g.StepUntilInterstitialReady());
  g.gc().ShowAd_OnNextLevel();
  ASSERT_TRUE(g.WatchAndClose());
  ASSERT_TRUE(
      g.h().StepUntil([&] { return g.engine().scenes.activeSceneName() == "MainMenu"; }, 2.0));
}

TEST(InterstitialAdManager, ACloseForARequestOfNothingOnlyReloads) {
  AdsGame g;
  ASSERT_TRUE(g.StepUntilInterstitialReady());
  const engine::Ref<game::GameController> scene = &g.gc();
  // Bypasses ShowAd_OnNextLevel, so no next level is pending when the advertisement closes.
  g.interstitial().ShowInterstitialAd();
  ASSERT_TRUE(g.WatchAndClose());
  EXPECT_EQ(g.LogCount("LoadInterstitial"), 2u);
  g.h().Step(2);
  EXPECT_TRUE(scene) << "the same scene goes on";
  EXPECT_EQ(g.engine().prefs().GetInt("STARTING_LEVEL", -1), 3);
}

TEST(InterstitialAdManager, FailedLoadsCountUpAndALoadResetsThem) {
  AdsGame g({.loadLatencySeconds = 0.0});
  g.network->settings().failLoads = true;
  // Stops at the second failure exactly, so the attempt counter can be compared with 2 before
  // another retry raises it.
  ASSERT_TRUE(g.h().StepUntil([&] { return g.LogCount("OnInterstitialLoadFailedEvent") == 2; }));
  EXPECT_EQ(g.interstitial().retryAttempt, 2);
  const auto placements = g.AdPlacements();
  EXPECT_EQ(std::count(placements.begin(), placements.end(), "iad_FailedToLoad"), 2);
  // A retry now succeeds without a new request from the test, and the load sets the counter from 2
  // back to 0.
  g.network->settings().failLoads = false;
  ASSERT_TRUE(g.StepUntilInterstitialReady());
  EXPECT_EQ(g.interstitial().retryAttempt, 0);
}

} // namespace

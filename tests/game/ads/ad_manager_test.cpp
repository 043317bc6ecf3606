/*
 * Runs the advertisement manager inside a whole simulated game against a local ad network and
 * checks what a player, the analytics and the log would see. Each test builds its own AdsGame,
 * steps frames until an ad is loaded, triggers a show directly or through game code such as the
 * coin offers, then lets the ad be watched and closed. Results are read from the log lines, the
 * recorded service events and the game state. Loading takes simulated time, so a test that wants
 * an ad on screen has to wait for readiness first.
 */
#include "game/ads/ad_manager.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/core/ref.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/log/log.hpp"
#include "game/ads/ads_objects.hpp"
#include "game/board/coin_offers.hpp"
#include "game/board/energy_container.hpp"
#include "game/board/game_controller.hpp"
#include "game/board/player.hpp"
#include "game/ui/hints.hpp"
#include "game/ui/popups.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/ui/ui_popup.hpp"
#include "services/analytics/local_product_analytics.hpp"
#include "tests/game/ads/ads_fixture.hpp"

namespace {

// The exact bits, so a double that went through a float on the way would show.
uint64_t BitsOf(double d) {
  // Copying the bytes is the defined way to read a double as an integer; a pointer cast would
  // break the aliasing rules.
  uint64_t bits = 0;
  std::memcpy(&bits, &d, sizeof bits);
  return bits;
}

using ads_test::AdsGame;
using services::AdAction;
using services::AdType;

// Frame length used as the margin around the back-off times below; three frames are about 0.067 s.
constexpr double kFrame = 1.0 / 45.0;

// A missing item gives v.size(), so an index that is less than another index, or less than the
// size, also proves that the item is present.
size_t IndexOf(const std::vector<std::string>& v, std::string_view item) {
  return static_cast<size_t>(std::find(v.begin(), v.end(), item) - v.begin());
}

// Where `line` first stands in the log; the log's size when it is not there.
size_t LineIndex(const AdsGame& g, std::string_view line) {
  // The cast is there only to call h() through a const reference; the log is read and not changed.
  const auto& lines = const_cast<AdsGame&>(g).h().log().Lines();
  return static_cast<size_t>(std::find(lines.begin(), lines.end(), line) - lines.begin());
}

// ---- start-up ----

TEST(AdManager, StartsTheServicesThenLoadsBothFormatsOnceTheSdkIsInitialised) {
  AdsGame g;
  EXPECT_FALSE(g.network->isInitialized()) << "nothing before the manager's first frame";
  g.h().Step();
  // IsInitialized is asked of the local implementation, so the cast gives null for any other one
  // and the assertion below stops before it is used.
  auto* analytics = dynamic_cast<services::LocalProductAnalytics*>(g.host->analytics.get());
  ASSERT_NE(analytics, nullptr);
  EXPECT_TRUE(analytics->IsInitialized());
  EXPECT_EQ(g.LogCount("LoadRewardedAd"), 0u) << "no load before the SDK reports";

  ASSERT_TRUE(g.h().StepUntil([&] { return g.LogCount("LoadRewardedAd") > 0; }, 2.0));
  EXPECT_TRUE(g.network->isInitialized());
  // Both comparisons use the first occurrence of each line, so later reloads cannot disturb the
  // order being checked.
  EXPECT_LT(LineIndex(g, "LoadRewardedAd"), LineIndex(g, "InitializeInterstitialAds"));
  EXPECT_LT(LineIndex(g, "InitializeInterstitialAds"), LineIndex(g, "LoadInterstitial"));
  const auto placements = g.AdPlacements();
  // The analytics events must show the same order as the log: the rewarded request goes out ahead
  // of the interstitial one.
  EXPECT_LT(IndexOf(placements, "rad_Requested"), IndexOf(placements, "iad_Requested"));

  ASSERT_TRUE(g.StepUntilRewardedReady());
  EXPECT_EQ(g.LogCount("OnRewardedAdLoadedEvent"), 1u);
  EXPECT_EQ(g.rewarded().adUnitId, g.host->settings.rewardedAdUnitId);
  EXPECT_EQ(g.rewarded().retryAttempt, 0);
}

// Subscriber counts catch a handler that was left out as well as one added twice, which would send
// its events double.
TEST(AdManager, SubscribesEveryRewardedEventWithTwoRevenueSubscribers) {
  AdsGame g;
  ASSERT_TRUE(g.h().StepUntil([&] { return g.LogCount("LoadRewardedAd") > 0; }, 2.0));
  const services::RewardedAdEvents& e = g.network->rewarded;
  EXPECT_EQ(e.onAdLoaded.subscriberCount(), 1u);
  EXPECT_EQ(e.onAdLoadFailed.subscriberCount(), 1u);
  EXPECT_EQ(e.onAdDisplayed.subscriberCount(), 1u);
  EXPECT_EQ(e.onAdClicked.subscriberCount(), 1u);
  EXPECT_EQ(e.onAdRevenuePaid.subscriberCount(), 2u);
  EXPECT_EQ(e.onAdHidden.subscriberCount(), 1u);
  EXPECT_EQ(e.onAdDisplayFailed.subscriberCount(), 1u);
  EXPECT_EQ(e.onAdReceivedReward.subscriberCount(), 1u);

  // A second initialisation replaces them instead of doubling every handler.
  g.rewarded().OnSdkInitializedEvent({});
  EXPECT_EQ(e.onAdRevenuePaid.subscriberCount(), 2u);
  EXPECT_EQ(g.network->interstitial.onAdHidden.subscriberCount(), 1u);
}

TEST(AdManager, AWholeRewardedAdSendsItsEventsInOrder) {
  AdsGame g;
  ASSERT_TRUE(g.StepUntilRewardedReady());
  // Start-up has already recorded its own request and load events; counting from here leaves only
  // what this one ad sends.
  const size_t from = g.EventCount();
  g.rewarded().ShowRewardedAd();
  EXPECT_TRUE(g.rewarded().isRewardedAdShowed);
  ASSERT_TRUE(g.WatchAndClose());

  std::vector<std::string> seen;
  for (const auto& r : g.EventsFrom(from)) {
    // get_if gives null unless the record holds that kind, so each record takes one branch and
    // kinds not listed here are passed over.
    if (const auto* d = std::get_if<services::DesignEvent>(&r)) {
      seen.push_back("design " + d->id);
      EXPECT_FALSE(d->value.has_value()) << d->id;
    } else if (const auto* a = std::get_if<services::AdEvent>(&r)) {
      // Interstitials load on their own schedule and could land between these events, so their
      // placements stay out of the sequence. The network name below is still checked for both ad
      // types.
      if (a->type == AdType::RewardedVideo)
        seen.push_back("ad " + a->placement);
      EXPECT_EQ(a->network, "applovin");
    } else if (const auto* m = std::get_if<services::MeasurementEvent>(&r)) {
      seen.push_back("measurement " + m->name);
    }
  }
  // The whole vector is compared, so an extra, missing or swapped event fails. The strings must
  // match what is sent letter for letter, spelling included.
  const std::vector<std::string> expected = {
      "design applovin:rad:radShowCall",
      "design applovin:rad:radWillDisplay",
      "ad rad_Show",
      "ad rad_Displayed",
      "measurement ad_impression",
      "ad rad_RewardRecieved",
      "ad rad_Requested", // the close asks for the next ad
  };
  EXPECT_EQ(seen, expected);
  for (const char* line :
       {"ShowRewardedAd", "OnRewardedAdDisplayedEvent", "OnRewardedAdRevenuePaidEvent",
        "OnRewardedAdReceivedRewardEvent", "OnRewardedAdHiddenEvent"}) {
    EXPECT_EQ(g.LogCount(line), 1u) << line;
  }
}

TEST(AdManager, EveryAdEventCarriesItsActionAndType) {
  AdsGame g;
  ASSERT_TRUE(g.StepUntilRewardedReady());
  g.rewarded().ShowRewardedAd();
  // Lets the show run for two frames before the button on its overlay is pressed.
  g.h().Step(2);
  ASSERT_TRUE(g.h().Click(*g.network->overlay()->learnMoreButton)) << g.h().lastError();
  ASSERT_TRUE(g.WatchAndClose());
  // The close has already asked for the next ad; making a load fail is what produces the
  // rad_FailedToLoad row of the table.
  g.network->InjectLoadFailures(1);
  ASSERT_TRUE(g.h().StepUntil([&] { return g.LogCount("OnRewardedAdLoadFailedEvent") > 0; }));

  struct Expected {
    const char* placement;
    AdAction action;
  };
  // The pairs are not one to one: Loaded and Show each cover two placements, so the placement name
  // is what tells those events apart.
  const Expected table[] = {
      {"rad_Requested", AdAction::Request},
      {"rad_Loaded", AdAction::Loaded},
      {"rad_Initialized", AdAction::Loaded},
      {"rad_Show", AdAction::Show},
      {"rad_Displayed", AdAction::Show},
      {"rad_Clicked", AdAction::Clicked},
      {"rad_RewardRecieved", AdAction::RewardReceived},
      {"rad_FailedToLoad", AdAction::FailedShow},
  };
  for (const Expected& e : table) {
    // Without this flag a placement that was never sent would pass, because the inner checks would
    // simply not run. Every occurrence is checked, not just the first.
    bool found = false;
    for (const auto& r : g.Events()) {
      const auto* a = std::get_if<services::AdEvent>(&r);
      if (a && a->placement == e.placement) {
        found = true;
        EXPECT_EQ(a->action, e.action) << e.placement;
        EXPECT_EQ(a->type, AdType::RewardedVideo) << e.placement;
      }
    }
    EXPECT_TRUE(found) << e.placement;
  }
}

TEST(AdManager, AdImpressionHasSixParametersInOrderWithTheRevenueUnchanged) {
  AdsGame g;
  // The sum is 0.30000000000000004 as a double. Passing through a float would turn it into about
  // 0.3000000119, so any narrowing on the way changes the bits.
  const double revenue = 0.1 + 0.2;
  g.network->settings().rewardedRevenue = revenue;
  ASSERT_TRUE(g.StepUntilRewardedReady());
  g.rewarded().ShowRewardedAd();
  g.h().Step(3);
  const services::MeasurementEvent* impression = nullptr;
  // Kept in a local because `impression` points into it and is read after the loop.
  const auto events = g.Events();
  for (const auto& r : events) {
    if (const auto* m = std::get_if<services::MeasurementEvent>(&r);
        m && m->name == "ad_impression")
      impression = m;
  }
  ASSERT_NE(impression, nullptr);
  // Vector equality makes the order part of the contract; the revenue has to be the fifth entry,
  // which is index 4 below.
  const std::vector<services::Parameter> expected = {
      {"ad_platform", std::string("AppLovin")},
      {"ad_source", std::string("LocalAdNetwork")},
      {"ad_unit_name", g.host->settings.rewardedAdUnitId},
      {"ad_format", std::string("REWARDED")},
      {"value", revenue},
      {"currency", std::string("USD")},
  };
  EXPECT_EQ(impression->params, expected);
  // std::get throws if the value holds another type, so this pins the parameter as a double as
  // well as its exact bits.
  EXPECT_EQ(BitsOf(std::get<double>(impression->params[4].value)), BitsOf(revenue));
}

// ---- show requests ----

TEST(AdManager, ShowWithNothingReadyAsksForALoadAndShowsNothing) {
  AdsGame g;
  // Stops as soon as the first load has been asked for, while no ad has arrived yet.
  ASSERT_TRUE(g.h().StepUntil([&] { return g.LogCount("LoadRewardedAd") > 0; }, 2.0));
  const size_t loads = g.LogCount("LoadRewardedAd");
  g.rewarded().ShowRewardedAd();
  EXPECT_FALSE(g.rewarded().isRewardedAdShowed);
  EXPECT_FALSE(g.network->isShowing());
  // The show asks for a load of its own even though the start-up load is still under way.
  EXPECT_EQ(g.LogCount("LoadRewardedAd"), loads + 1);
  const auto ids = g.DesignIds();
  // The press itself is reported, but the event that announces a display must stay out when there
  // is nothing to display.
  EXPECT_EQ(std::count(ids.begin(), ids.end(), "applovin:rad:radShowCall"), 1);
  EXPECT_EQ(std::count(ids.begin(), ids.end(), "applovin:rad:radWillDisplay"), 0);
}

// ---- requests and their completions ----

// What a test request saw of its end.
struct Ends {
  int watched = 0;
  int unavailable = 0;
};

// Both callbacks keep a reference to `ends`, so it has to stay alive for as long as the request
// may still be completed.
game::AdRequest CountingRequest(Ends& ends) {
  return {.watched = [&ends] { ++ends.watched; }, .unavailable = [&ends] { ++ends.unavailable; }};
}

TEST(AdManager, TheRewardOfOneRequestNeverReachesAnother) {
  // The first request's advertisement is on screen when the second asks, or it failed to
  // display before the second's was shown: either way each request ends once, as its own.
  struct Case {
    const char* name;
    bool firstFailsToDisplay;
    Ends first;
    Ends second;
  };
  // The pairs are {watched, unavailable}. In the first row the ad on screen pays its own request,
  // {1, 0}, and the second is turned away, {0, 1}; in the second row the roles are swapped.
  const Case cases[] = {
      {"the second asks while the first's ad is on screen", false, {1, 0}, {0, 1}},
      {"the first's ad failed to display, the second's shows", true, {0, 1}, {1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AdsGame g;
    ASSERT_TRUE(g.StepUntilRewardedReady());
    Ends first, second;
    // Has to be set before the show, since it is that display which must fail.
    if (c.firstFailsToDisplay)
      g.network->InjectDisplayFailures(1);
    g.rewarded().ShowRewardedAd(CountingRequest(first));
    if (c.firstFailsToDisplay) {
      ASSERT_TRUE(
          g.h().StepUntil([&] { return g.LogCount("OnRewardedAdFailedToDisplayEvent") > 0; }, 1.0));
      // The player reads why and presses OK: the failed request ends then.
      ASSERT_TRUE(g.f.ClickPopupButton(g.gc().uiManager->popups->oneBtnPopUp)) << g.f.lastError();
      ASSERT_TRUE(g.StepUntilRewardedReady());
    } else {
      ASSERT_TRUE(g.network->isShowing());
    }
    // In the first case this arrives while the other ad is still showing; in the second a newly
    // loaded ad is ready for it.
    g.rewarded().ShowRewardedAd(CountingRequest(second));
    ASSERT_TRUE(g.WatchAndClose());
    // Whatever opened in the meantime is read, and the next ad closes for no request.
    if (g.f.IsOpen(g.gc().uiManager->popups->oneBtnPopUp))
      ASSERT_TRUE(g.f.ClickPopupButton(g.gc().uiManager->popups->oneBtnPopUp)) << g.f.lastError();
    ASSERT_TRUE(g.StepUntilRewardedReady());
    // This ad carries no request. A callback left behind by either earlier one would fire at its
    // close and raise a count above the expected value.
    g.rewarded().ShowRewardedAd();
    ASSERT_TRUE(g.WatchAndClose());
    EXPECT_EQ(first.watched, c.first.watched);
    EXPECT_EQ(first.unavailable, c.first.unavailable);
    EXPECT_EQ(second.watched, c.second.watched);
    EXPECT_EQ(second.unavailable, c.second.unavailable);
  }
}

TEST(AdManager, ACoinOfferThatFoundNoAdIsDroppedAndTheNextAdPaysOnlyItsOwnRequest) {
  AdsGame g;
  ASSERT_TRUE(g.h().StepUntil([&] { return g.LogCount("LoadRewardedAd") > 0; }, 2.0));
  game::GameController& gc = g.gc();
  game::EnergyContainer& energy = *gc.energyContainer;

  gc.coinOffers->Purchase(0); // the first load is still on its way
  EXPECT_FALSE(g.network->isShowing());
  EXPECT_EQ(g.f.PopupText(gc.uiManager->popups->oneBtnPopUp), "No video available right now");
  ASSERT_TRUE(g.f.ClickPopupButton(gc.uiManager->popups->oneBtnPopUp)) << g.f.lastError();

  ASSERT_TRUE(g.StepUntilRewardedReady());
  // Emptied so that a refill by the completed request can be told from cells that were there
  // before.
  energy.currentEnergyCells = 0;
  energy.ShowAdOnEnergyFinish();
  ASSERT_TRUE(g.network->isShowing());
  ASSERT_TRUE(g.WatchAndClose());

  // An ad has been watched to its close by now, yet the offer stays at 0 because that ad was shown
  // for the energy request.
  EXPECT_EQ(gc.coinOffers->offers[0].watchedAdCount, 0);
  EXPECT_EQ(energy.currentEnergyCells, game::EnergyContainer::kCells);
}

TEST(AdManager, ACloseCompletesTheRequestItWasShownForOnce) {
  AdsGame g;
  ASSERT_TRUE(g.StepUntilRewardedReady());
  game::GameController& gc = g.gc();
  gc.coinOffers->Purchase(1);
  ASSERT_TRUE(g.network->isShowing());
  // True from the show until the close, and false again once the request has been completed.
  EXPECT_TRUE(g.rewarded().IsShowingForARequest());
  ASSERT_TRUE(g.WatchAndClose());
  EXPECT_FALSE(g.rewarded().IsShowingForARequest());
  EXPECT_EQ(gc.coinOffers->offers[1].watchedAdCount, 1);
  EXPECT_EQ(gc.coinOffers->offers[0].watchedAdCount, 0) << "only the offer that asked counts it";

  // A later close for a request of nothing completes nothing again.
  ASSERT_TRUE(g.StepUntilRewardedReady());
  g.rewarded().ShowRewardedAd();
  ASSERT_TRUE(g.WatchAndClose());
  EXPECT_EQ(gc.coinOffers->offers[1].watchedAdCount, 1);
  const auto ids = g.DesignIds();
  // Two ads have closed by now, so a count of 1 shows that the payout went with the request and
  // not with every close.
  EXPECT_EQ(std::count(ids.begin(), ids.end(), "Gameplay:StorePanel:1000CoinsRecived"), 1);
}

TEST(AdManager, ARequestMadeAgainIsCompletedAgainAtALaterClose) {
  AdsGame g;
  game::EnergyContainer& energy = *g.gc().energyContainer;
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(g.StepUntilRewardedReady()) << round;
    // Emptied in each round; otherwise the refill of the first round would make the second one
    // pass without doing anything.
    energy.currentEnergyCells = 0;
    energy.ShowAdOnEnergyFinish();
    ASSERT_TRUE(g.WatchAndClose()) << round;
    EXPECT_EQ(energy.currentEnergyCells, game::EnergyContainer::kCells) << round;
  }
}

TEST(AdManager, AnAdWhoseSceneWentCompletesNothingAtItsClose) {
  AdsGame g;
  ASSERT_TRUE(g.StepUntilRewardedReady());
  // The reference turns false once its controller is destroyed, which is how the test knows that
  // the reload really happened.
  engine::Ref<game::GameController> before = &g.gc();
  g.gc().coinOffers->Purchase(0);
  ASSERT_TRUE(g.network->isShowing());
  // Loads the same scene again while the ad stays on screen, so the offer that asked is gone
  // before the close arrives.
  g.engine().scenes.LoadScene(g.engine().scenes.activeBuildIndex());
  g.h().Step();
  ASSERT_FALSE(before) << "the scene was loaded again";
  ASSERT_TRUE(g.WatchAndClose());
  ASSERT_NE(game::GameController::Instance.get(), nullptr);
  // Read through Instance, which now names the controller of the new scene; completing the old
  // request by offer index would have counted here.
  EXPECT_EQ(game::GameController::Instance->coinOffers->offers[0].watchedAdCount, 0)
      << "the new scene's offer never asked for that ad";
}

TEST(AdManager, NoAdReadyTellsThePlayerAndALaterAdPaysNothingForIt) {
  AdsGame g;
  ASSERT_TRUE(g.h().StepUntil([&] { return g.LogCount("LoadRewardedAd") > 0; }, 2.0));
  game::GameController& gc = g.gc();
  game::EnergyContainer& energy = *gc.energyContainer;
  energy.currentEnergyCells = 0;
  energy.ShowAdOnEnergyFinish(); // nothing loaded yet
  EXPECT_TRUE(g.f.IsOpen(gc.uiManager->popups->oneBtnPopUp));
  EXPECT_EQ(g.f.PopupText(gc.uiManager->popups->oneBtnPopUp), "No video available right now");
  EXPECT_EQ(g.LogCount("No video available right now"), 1u);
  ASSERT_TRUE(g.f.ClickPopupButton(gc.uiManager->popups->oneBtnPopUp)) << g.f.lastError();

  ASSERT_TRUE(g.StepUntilRewardedReady());
  // Opened by hand so that its closing can serve as the sign that the hint request was completed.
  gc.uiManager->popups->hintPopup->SetActive(true);
  gc.RevealHintAd(); // another request shows the ad
  ASSERT_TRUE(g.WatchAndClose());
  EXPECT_FALSE(gc.uiManager->popups->hintPopup->activeSelf()) << "the hint's request completed";
  EXPECT_EQ(energy.currentEnergyCells, 0) << "the energy request never had its ad";
}

TEST(AdManager, AWatchedHintAdvertisementRevealsOnlyWhereTheLevelSellsHints) {
  struct Case {
    int levelIndex;
    bool sellsHints;
  };
  // Indexes start at zero, so these are levels 2 and 4. Each gets a fresh game, and the assertion
  // on the key hint confirms that the level is of the expected kind.
  for (const Case c : {Case{1, false}, Case{3, true}}) {
    SCOPED_TRACE("level " + std::to_string(c.levelIndex + 1));
    AdsGame g({.levelIndex = c.levelIndex});
    ASSERT_TRUE(g.StepUntilRewardedReady());
    game::UiManager& ui = *g.gc().uiManager;
    engine::SceneObject* keyHint = ui.hints->KeyHintOf(g.gc().levelnumber);
    ASSERT_EQ(keyHint != nullptr, c.sellsHints);
    // On the level without a key hint the ad must still show and close normally, with nothing to
    // reveal.
    ui.hints->OnHintWithAdBtnClick();
    ASSERT_TRUE(g.network->isShowing());
    ASSERT_TRUE(g.WatchAndClose());
    if (keyHint)
      EXPECT_TRUE(keyHint->activeSelf()) << "the watched hint shows where the key lies";
  }
}

TEST(AdManager, ADisplayFailureGrantsNothingAndTheNextPressCompletes) {
  AdsGame g;
  ASSERT_TRUE(g.StepUntilRewardedReady());
  game::EnergyContainer& energy = *g.gc().energyContainer;
  g.network->InjectDisplayFailures(1);
  const size_t loads = g.LogCount("LoadRewardedAd");
  energy.currentEnergyCells = 0;
  energy.ShowAdOnEnergyFinish();
  ASSERT_TRUE(
      g.h().StepUntil([&] { return g.LogCount("OnRewardedAdFailedToDisplayEvent") > 0; }, 1.0));
  // The failed display asks for the next ad by itself, without waiting for another press.
  EXPECT_EQ(g.LogCount("LoadRewardedAd"), loads + 1);
  EXPECT_LT(IndexOf(g.AdPlacements(), "rad_FailedToShow"), g.AdPlacements().size());
  EXPECT_EQ(g.f.PopupText(g.gc().uiManager->popups->oneBtnPopUp), "No video available right now");
  EXPECT_EQ(energy.currentEnergyCells, 0);

  // The one injected failure is used up, so the ad that loads now can be displayed and the same
  // press pays.
  ASSERT_TRUE(g.StepUntilRewardedReady());
  energy.ShowAdOnEnergyFinish();
  ASSERT_TRUE(g.WatchAndClose());
  EXPECT_EQ(energy.currentEnergyCells, game::EnergyContainer::kCells);
}

TEST(AdManager, ACloseBeforeTheRewardStillRoutes) {
  AdsGame g;
  ASSERT_TRUE(g.StepUntilRewardedReady());
  game::EnergyContainer& energy = *g.gc().energyContainer;
  energy.currentEnergyCells = 0;
  energy.ShowAdOnEnergyFinish();
  g.h().StepSeconds(1.0);
  g.network->CloseShownAd(); // long before the count-down ends
  // Completion hangs on the hidden event: no reward event was logged, and still the cells are
  // filled.
  ASSERT_TRUE(g.h().StepUntil([&] { return g.LogCount("OnRewardedAdHiddenEvent") > 0; }, 1.0));
  EXPECT_EQ(g.LogCount("OnRewardedAdReceivedRewardEvent"), 0u);
  EXPECT_EQ(energy.currentEnergyCells, game::EnergyContainer::kCells);
}

TEST(AdManager, ACloseWithNoFlagSetOnlyAsksForTheNextAd) {
  AdsGame g;
  ASSERT_TRUE(g.StepUntilRewardedReady());
  game::GameController& gc = g.gc();
  // A known count to compare with after the close, which must leave it alone.
  gc.energyContainer->currentEnergyCells = 4;
  g.rewarded().ShowRewardedAd();
  // Taken after the show, so the one extra load counted below belongs to the close.
  const size_t loads = g.LogCount("LoadRewardedAd");
  const size_t designEvents = g.DesignIds().size();
  ASSERT_TRUE(g.WatchAndClose());
  EXPECT_EQ(g.LogCount("LoadRewardedAd"), loads + 1);
  EXPECT_EQ(g.DesignIds().size(), designEvents) << "no completion sent anything";
  EXPECT_EQ(gc.energyContainer->currentEnergyCells, 4);
  EXPECT_EQ(gc.coinOffers->offers[0].watchedAdCount, 0);
  ASSERT_TRUE(g.StepUntilRewardedReady()) << "the next ad arrives";
}

TEST(AdManager, ACloseWithoutAGameControllerOnlyReloads) {
  AdsGame g({.loadScene = false});
  ASSERT_TRUE(g.StepUntilRewardedReady());
  g.rewarded().ShowRewardedAd();
  ASSERT_TRUE(g.WatchAndClose());
  // One load at start-up and one from the close; with no controller in the scene there is nothing
  // else for the close to do.
  EXPECT_EQ(g.LogCount("LoadRewardedAd"), 2u);
}

// ---- failed loads ----

TEST(AdManager, RetryDelayDoublesUpToSixtyFourSeconds) {
  // The delay is 2 to the power of the attempt, with the exponent held at 6: attempt 3 gives 8 s,
  // attempts 6 and 7 both give 64 s. Attempt 40 checks that a long run of failures stays at the
  // cap instead of overflowing.
  const std::pair<int, double> table[] = {{1, 2.0},  {2, 4.0},  {3, 8.0},  {4, 16.0},
                                          {5, 32.0}, {6, 64.0}, {7, 64.0}, {40, 64.0}};
  for (const auto& [attempt, seconds] : table)
    EXPECT_EQ(game::AdManager::RetryDelaySeconds(attempt), seconds) << attempt;
}

TEST(AdManager, AFailedLoadIsRetriedAfterItsBackOffInRealTime) {
  // With no load latency a failure follows its request at once, so the waits below measure the
  // back-off alone.
  AdsGame g({.loadLatencySeconds = 0.0});
  // Stays in force for every load until it is switched off, unlike InjectLoadFailures, which takes
  // a number of failures.
  g.network->settings().failLoads = true;
  ASSERT_TRUE(g.h().StepUntil([&] { return g.LogCount("OnRewardedAdLoadFailedEvent") == 1; }));
  EXPECT_EQ(g.rewarded().retryAttempt, 1);
  g.engine().time.timeScale = 0.0f; // a paused game still gets its retry
  const size_t loads = g.LogCount("LoadRewardedAd");
  // Brackets the 2 s delay: this stops at about 1.93 s, where no retry may have happened, and the
  // four frames after it reach about 2.02 s, where exactly one must have.
  g.h().StepSeconds(2.0 - 3 * kFrame);
  EXPECT_EQ(g.LogCount("LoadRewardedAd"), loads);
  g.h().StepSeconds(4 * kFrame);
  EXPECT_EQ(g.LogCount("LoadRewardedAd"), loads + 1);

  ASSERT_TRUE(g.h().StepUntil([&] { return g.LogCount("OnRewardedAdLoadFailedEvent") == 2; }));
  EXPECT_EQ(g.rewarded().retryAttempt, 2);
  // Switched off during the second back-off, so the retry that follows is the first load to
  // succeed.
  g.network->settings().failLoads = false;
  g.h().StepSeconds(4.0 + 3 * kFrame); // the second back-off is 4 s
  ASSERT_TRUE(g.h().StepUntil([&] { return g.LogCount("OnRewardedAdLoadedEvent") >= 1; }, 1.0));
  // A successful load starts the count over, so a later failure would wait 2 s again.
  EXPECT_EQ(g.rewarded().retryAttempt, 0);
  const size_t settled = g.LogCount("LoadRewardedAd");
  // Longer than the 64 s cap, so a retry still pending from any attempt would have fired by now.
  g.h().StepSeconds(70.0);
  EXPECT_EQ(g.LogCount("LoadRewardedAd"), settled) << "no retry once an ad is in";
}

// ---- lifetime ----

TEST(AdManager, SurvivesSceneLoadsAndALaterCopyRemovesItself) {
  AdsGame g;
  g.h().Step();
  // Kept as a plain pointer because only its identity is compared after the reload.
  game::AdManager* first = game::AdManager::instance.get();
  ASSERT_NE(first, nullptr);
  g.f.Load(); // the game-play scene again
  g.h().Step();
  EXPECT_EQ(game::AdManager::instance.get(), first);

  engine::SceneObject& copy = game::CreateAdsObjects(g.engine());
  // Activating the second set puts its managers to work beside the ones already running; the
  // frames that follow give them time to remove themselves.
  copy.SetActive(true);
  g.h().Step(2);
  EXPECT_EQ(game::AdManager::instance.get(), first);
  // Only the components go; the scene object remains and can still be read here. It must not be
  // persistent, or an empty leftover would outlive its scene.
  EXPECT_EQ(copy.GetComponent<game::AdManager>(), nullptr);
  EXPECT_EQ(copy.GetComponent<game::InterstitialAdManager>(), nullptr);
  EXPECT_FALSE(copy.persistent());
  EXPECT_EQ(g.network->onSdkInitialized.subscriberCount(), 1u) << "the copy started nothing";
}

TEST(AdManager, NothingReachesAServiceBeforeConsent) {
  AdsGame g({.consent = false});
  // Longer than the 2.0 limit within which the other tests see their first load, so start-up has
  // had its chance to reach the services.
  g.h().StepSeconds(3.0);
  // A press by the player must be held back just like the start-up calls.
  g.gc().energyContainer->ShowAdOnEnergyFinish();
  g.h().Step();
  EXPECT_TRUE(g.Events().empty());
  EXPECT_FALSE(g.network->isInitialized());
  // Each refusal is logged exactly once, which shows that the calls were attempted and stopped,
  // and that none is repeated every frame.
  EXPECT_EQ(g.h().log().Count("analytics: refused Initialize before consent"), 1u);
  EXPECT_EQ(g.h().log().Count("ads: refused InitializeSdk before consent"), 1u);
  EXPECT_EQ(g.h().log().Count("ads: refused IsRewardedAdReady before consent"), 1u);
}

} // namespace

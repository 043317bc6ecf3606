/*
 * Exercises the local ad network from start-up through consent, loading, showing and closing to
 * its destruction. Most tests take a network that is already initialised, make a request, advance
 * the simulated clock and then read the recorded events, whose names, order, frames and contents
 * they check. Requests return nothing about their outcome: it arrives as an event in a later
 * frame, so a test has to step before it looks. Settings shorten latencies, fix the random seed or
 * force failures, which keeps each outcome predictable.
 */
#include "services/ads/local_ad_network.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

#include "engine/core/engine.hpp"
#include "engine/core/main_thread_queue.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/log/log.hpp"
#include "tests/services/ads/ads_test_support.hpp"

namespace {

// The exact bits, so a double that went through a float on the way would show.
uint64_t BitsOf(double d) {
  uint64_t bits = 0;
  // Copying the bytes is the well-defined way to see a double's representation; reading it through
  // a cast pointer would break the aliasing rules.
  std::memcpy(&bits, &d, sizeof bits);
  return bits;
}

using ads_test::kFrame;
using ads_test::kInterstitialUnit;
using ads_test::kRewardedUnit;
using ads_test::NetworkHarness;
using ads_test::NetworkOptions;
using services::AdErrorCode;
using services::AdFormat;

// Starts from the defaults and lets the caller change just the fields a test is about, in a form
// that fits inside a designated initialiser.
services::AdNetworkSettings Settings(std::function<void(services::AdNetworkSettings&)> edit) {
  services::AdNetworkSettings s;
  edit(s);
  return s;
}

// ---- start-up ----

TEST(LocalAdNetwork, InitialiseReportsOnceAMomentLater) {
  NetworkHarness n({.initialize = false});
  n.network->SetSdkKey(ads_test::ValidSdkKey());
  n.network->InitializeSdk();
  // Checked straight after the call: neither the event nor the flag may be there yet, even though
  // the key is good.
  EXPECT_EQ(n.events->Count("initialized"), 0u);
  EXPECT_FALSE(n.network->isInitialized());
  n.h.StepSeconds(1.0);
  EXPECT_EQ(n.events->Count("initialized"), 1u);
  EXPECT_TRUE(n.network->isInitialized());
}

TEST(LocalAdNetwork, InitialiseWithABadKeyFailsWithoutWritingTheKey) {
  NetworkHarness n({.initialize = false});
  const std::string shortKey = "tooShortKey_42";
  n.network->SetSdkKey(shortKey);
  n.network->InitializeSdk();
  n.h.StepSeconds(1.0);
  EXPECT_EQ(n.events->Count("initialized"), 0u);
  // The log must explain the failure by the rule that was broken and yet not contain the key
  // itself, which is why the test uses a distinctive string it can search for.
  EXPECT_TRUE(n.h.log().Contains("ads: InitializeSdk failed: the SDK key must be 86"));
  EXPECT_FALSE(n.h.log().Contains(shortKey));
}

TEST(LocalAdNetwork, LoadBeforeInitialisationFailsLater) {
  NetworkHarness n({.initialize = false});
  n.network->LoadRewardedAd(kRewardedUnit);
  // The failure is known at once, but it still has to travel as an event, so nothing may have been
  // heard when the call returns.
  EXPECT_TRUE(n.events->heard.empty());
  ASSERT_TRUE(n.StepUntilHeard("rewarded.loadFailed", 1.0));
  EXPECT_EQ(n.events->Last("rewarded.loadFailed")->error.code, AdErrorCode::NotInitialized);
}

// ---- consent ----

TEST(LocalAdNetwork, RefusesEveryOperationBeforeConsentWithOneLineEach) {
  NetworkHarness n({.consent = false, .initialize = false});
  // Each operation is tried three times, while the log count below must be 1: a refusal is logged
  // the first time and then stays quiet, so a game that polls every frame does not flood the log.
  for (int i = 0; i < 3; ++i) {
    n.network->SetSdkKey(ads_test::ValidSdkKey());
    n.network->InitializeSdk();
    n.network->LoadRewardedAd(kRewardedUnit);
    EXPECT_FALSE(n.network->IsRewardedAdReady(kRewardedUnit));
    n.network->ShowInterstitial(kInterstitialUnit);
  }
  n.h.StepSeconds(3.0);
  // Refused operations are dropped, not failed: even after three seconds there is no loadFailed or
  // displayFailed to be heard.
  EXPECT_TRUE(n.events->heard.empty());
  for (const char* op :
       {"SetSdkKey", "InitializeSdk", "LoadRewardedAd", "IsRewardedAdReady", "ShowInterstitial"}) {
    EXPECT_EQ(n.h.log().Count(std::string("ads: refused ") + op + " before consent"), 1u) << op;
  }

  // The key given before consent was refused and not remembered for later, so the sequence is run
  // again in full, and this time it works.
  n.network->SetHasUserConsent(true);
  n.network->SetSdkKey(ads_test::ValidSdkKey());
  n.network->InitializeSdk();
  EXPECT_TRUE(n.StepUntilHeard("initialized", 1.0));
}

// ---- loads ----

TEST(LocalAdNetwork, LoadAnswersAfterItsLatencyOfRealTimeEvenWhenTheGameIsPaused) {
  for (float timeScale : {1.0f, 0.0f}) {
    NetworkHarness n;
    n.engine().time.timeScale = timeScale;
    n.network->LoadRewardedAd(kRewardedUnit);
    // Two frames short of the default latency of 1.5 seconds, at about 1.46, there is no answer;
    // three frames later, at about 1.52, there is. The same must hold at time scale 0, where only
    // real time passes.
    n.h.StepSeconds(1.5 - 2 * kFrame);
    EXPECT_EQ(n.events->Count("rewarded.loaded"), 0u) << "time scale " << timeScale;
    n.h.StepSeconds(3 * kFrame);
    EXPECT_EQ(n.events->Count("rewarded.loaded"), 1u) << "time scale " << timeScale;
  }
}

TEST(LocalAdNetwork, LatencyIsConfigurable) {
  NetworkHarness n({.settings = Settings([](auto& s) { s.loadLatencySeconds = 4.0; })});
  n.network->LoadInterstitial(kInterstitialUnit);
  // The limits of 3.9 and 4.1 seconds enclose the configured 4, and both lie far beyond the
  // default of 1.5, so the setting must have been used.
  n.h.StepSeconds(3.9);
  EXPECT_EQ(n.events->Count("interstitial.loaded"), 0u);
  n.h.StepSeconds(0.2);
  EXPECT_EQ(n.events->Count("interstitial.loaded"), 1u);
}

TEST(LocalAdNetwork, ALoadUnderWayAnswersRepeatedRequestsOnce) {
  NetworkHarness n;
  for (int i = 0; i < 3; ++i)
    n.network->LoadRewardedAd(kRewardedUnit);
  // Three seconds is twice the latency, long enough for a second or third answer to show up if the
  // repeated requests had been queued behind the first.
  n.h.StepSeconds(3.0);
  EXPECT_EQ(n.events->Count("rewarded.loaded"), 1u);
}

TEST(LocalAdNetwork, FillRateDecidesHowManyLoadsFindAnAd) {
  struct Case {
    double fillRate;
    int minFilled;
    int maxFilled;
  };
  // Rates of 1 and 0 leave no room for chance. At 0.5 a hundred draws average 50 with a standard
  // deviation of 5, so 35 to 65 allows three deviations each way.
  for (const Case c : {Case{1.0, 100, 100}, Case{0.0, 0, 0}, Case{0.5, 35, 65}}) {
    NetworkHarness n({.settings = Settings([&](auto& s) {
                        s.fillRate = c.fillRate;
                        // No latency, so a hundred loads take few simulated frames.
                        s.loadLatencySeconds = 0.0;
                      })});
    int filled = 0;
    for (int i = 0; i < 100; ++i) {
      n.Load(AdFormat::Rewarded);
      // A load that found no ad leaves nothing ready, so this tells filled loads from unfilled
      // ones without reading the events.
      if (n.network->IsRewardedAdReady(kRewardedUnit)) {
        ++filled;
        n.Show(AdFormat::Rewarded); // use it up, so the next load draws again
        n.network->CloseShownAd();
      }
    }
    EXPECT_GE(filled, c.minFilled) << "fill rate " << c.fillRate;
    EXPECT_LE(filled, c.maxFilled) << "fill rate " << c.fillRate;
    if (c.fillRate == 0.0) {
      EXPECT_EQ(n.events->Last("rewarded.loadFailed")->error.code, AdErrorCode::NoFill);
    }
  }
}

TEST(LocalAdNetwork, TheSameSeedFillsTheSameLoads) {
  // Each run builds a fresh network, so the pattern depends on the seed alone. It holds one
  // character per load, for example "101" for filled, unfilled, filled.
  const auto run = [](uint64_t seed) {
    NetworkHarness n({.settings = Settings([&](auto& s) {
                        s.fillRate = 0.5;
                        s.loadLatencySeconds = 0.0;
                        s.seed = seed;
                      })});
    std::string pattern;
    for (int i = 0; i < 40; ++i) {
      n.Load(AdFormat::Interstitial);
      const bool ready = n.network->IsInterstitialReady(kInterstitialUnit);
      pattern += ready ? '1' : '0';
      // A filled ad is shown and closed at once; while it stayed loaded, the next request would
      // not need a new draw.
      if (ready) {
        n.Show(AdFormat::Interstitial);
        n.network->CloseShownAd();
      }
    }
    return pattern;
  };
  EXPECT_EQ(run(7), run(7));
  // Guards against a seed that is ignored: if it were, the line above would pass just as well.
  EXPECT_NE(run(7), run(8));
}

TEST(LocalAdNetwork, InjectedLoadFailuresFailThenLoadsWorkAgain) {
  NetworkHarness n;
  // The count is used up by loads as they come: with 2, the first and second fail and the third
  // succeeds, with no need to reset anything.
  n.network->InjectLoadFailures(2);
  n.Load(AdFormat::Rewarded);
  n.Load(AdFormat::Rewarded);
  n.Load(AdFormat::Rewarded);
  EXPECT_EQ(n.events->Names(),
            (std::vector<std::string>{"initialized", "rewarded.loadFailed", "rewarded.loadFailed",
                                      "rewarded.loaded"}));
  EXPECT_EQ(n.events->Last("rewarded.loadFailed")->error.code, AdErrorCode::LoadFailed);
}

TEST(LocalAdNetwork, FailLoadsSettingFailsEveryLoad) {
  // Unlike an injected count, this setting does not run out, and it applies to both formats.
  NetworkHarness n({.settings = Settings([](auto& s) { s.failLoads = true; })});
  n.Load(AdFormat::Rewarded);
  n.Load(AdFormat::Interstitial);
  EXPECT_EQ(n.events->Count("rewarded.loadFailed"), 1u);
  EXPECT_EQ(n.events->Count("interstitial.loadFailed"), 1u);
  EXPECT_FALSE(n.network->IsRewardedAdReady(kRewardedUnit));
}

TEST(LocalAdNetwork, AnAdUnitIdOfTheWrongShapeFailsWithoutBeingLogged) {
  NetworkHarness n;
  const std::string bad = "not-an-ad-unit-id";
  n.network->LoadRewardedAd(bad);
  // The bad id comes back as an error event although the network is initialised, and the log must
  // not repeat the text that was passed in.
  ASSERT_TRUE(n.StepUntilHeard("rewarded.loadFailed", 1.0));
  EXPECT_EQ(n.events->Last("rewarded.loadFailed")->error.code, AdErrorCode::InvalidAdUnit);
  EXPECT_FALSE(n.h.log().Contains(bad));
}

// ---- readiness ----

TEST(LocalAdNetwork, IsReadyOnlyWhileALoadedUnshownAdExists) {
  NetworkHarness n;
  EXPECT_FALSE(n.network->IsRewardedAdReady(kRewardedUnit)) << "nothing loaded";
  n.network->LoadRewardedAd(kRewardedUnit);
  // Half a second is inside the 1.5 seconds of latency; the further 1.5 below bring the total to
  // 2, past it.
  n.h.StepSeconds(0.5);
  EXPECT_FALSE(n.network->IsRewardedAdReady(kRewardedUnit)) << "still loading";
  n.h.StepSeconds(1.5);
  EXPECT_TRUE(n.network->IsRewardedAdReady(kRewardedUnit)) << "loaded";
  // Readiness belongs to the pair of format and unit: the right unit asked as an interstitial, or
  // the right format with another unit, is not ready.
  EXPECT_FALSE(n.network->IsInterstitialReady(kRewardedUnit)) << "another format";
  EXPECT_FALSE(n.network->IsRewardedAdReady(kInterstitialUnit)) << "another unit";
  n.Show(AdFormat::Rewarded);
  EXPECT_FALSE(n.network->IsRewardedAdReady(kRewardedUnit)) << "on screen";
  n.network->CloseShownAd();
  // Lets the events of the close arrive first, so that a late change of state could not make the
  // ad ready again unnoticed.
  n.h.Step(2);
  EXPECT_FALSE(n.network->IsRewardedAdReady(kRewardedUnit)) << "shown once";
}

// ---- showing ----

TEST(LocalAdNetwork, ShowPutsTheOverlayUpThenReportsDisplayedAndRevenue) {
  NetworkHarness n;
  n.Load(AdFormat::Rewarded);
  n.Show(AdFormat::Rewarded);
  // The overlay is up as soon as the call returns, while the displayed and revenue events are
  // delivered only in the steps that follow.
  EXPECT_TRUE(n.overlay().isShowing());
  EXPECT_TRUE(n.overlay().gameObject().activeInHierarchy());
  n.h.Step(2);
  // The whole list is compared, so the order is fixed as well: displayed before revenuePaid, and
  // nothing else in between or after.
  EXPECT_EQ(n.events->Names(),
            (std::vector<std::string>{"initialized", "rewarded.loaded", "rewarded.displayed",
                                      "rewarded.revenuePaid"}));
  const services::AdInfo& info = n.events->Last("rewarded.revenuePaid")->info;
  EXPECT_EQ(info.adUnitIdentifier, kRewardedUnit);
  EXPECT_EQ(info.adFormat, "REWARDED");
  EXPECT_EQ(info.networkName, "LocalAdNetwork");
  EXPECT_EQ(info.placement, "");
}

TEST(LocalAdNetwork, RevenueArrivesAsTheExactDouble) {
  const double revenue = 0.1 + 0.2; // 0.30000000000000004, which a float would lose
  NetworkHarness n({.settings = Settings([&](auto& s) { s.interstitialRevenue = revenue; })});
  n.Load(AdFormat::Interstitial);
  n.Show(AdFormat::Interstitial);
  ASSERT_TRUE(n.StepUntilHeard("interstitial.revenuePaid", 1.0));
  // Compares bits because a tolerance would hide a rounding on the way, and even a tiny one would
  // alter the amount reported.
  EXPECT_EQ(BitsOf(n.events->Last("interstitial.revenuePaid")->info.revenue), BitsOf(revenue));
}

TEST(LocalAdNetwork, RewardComesAtTheEndOfTheCountDownAndClosingReportsHidden) {
  NetworkHarness n;
  n.Load(AdFormat::Rewarded);
  n.Show(AdFormat::Rewarded);
  // At about 4.96 of 5 seconds there is no reward and no way to close. Three frames later, at
  // about 5.02, the reward has been given although nobody has closed the ad.
  n.h.StepSeconds(5.0 - 2 * kFrame);
  EXPECT_EQ(n.events->Count("rewarded.reward"), 0u);
  EXPECT_FALSE(n.overlay().closeButton->interactable);
  n.h.StepSeconds(3 * kFrame);
  EXPECT_EQ(n.events->Count("rewarded.reward"), 1u);
  ASSERT_TRUE(n.h.Click(*n.overlay().closeButton)) << n.h.lastError();
  // The overlay disappears with the click itself; the hidden event is waited for separately
  // because it comes later.
  EXPECT_FALSE(n.overlay().gameObject().activeInHierarchy());
  ASSERT_TRUE(n.StepUntilHeard("rewarded.hidden", 1.0));
  EXPECT_EQ(n.events->Last("rewarded.hidden")->adUnitId, kRewardedUnit);
  EXPECT_FALSE(n.network->isShowing());
}

TEST(LocalAdNetwork, AnInterstitialCountsThreeSecondsAndGivesNoReward) {
  NetworkHarness n;
  n.Load(AdFormat::Interstitial);
  n.Show(AdFormat::Interstitial);
  // One frame past the three seconds of an interstitial. A rewarded ad would still have almost two
  // seconds to run, so this also tells the two lengths apart.
  n.h.StepSeconds(3.0 + kFrame);
  EXPECT_TRUE(n.overlay().closeButton->interactable);
  ASSERT_TRUE(n.h.Click(*n.overlay().closeButton)) << n.h.lastError();
  ASSERT_TRUE(n.StepUntilHeard("interstitial.hidden", 1.0));
  EXPECT_EQ(n.events->Count("rewarded.reward"), 0u);
}

TEST(LocalAdNetwork, TestModeClosesTheAdByItselfAfterTheCountDown) {
  NetworkHarness n({.settings = Settings([](auto& s) { s.testMode = true; })});
  n.Load(AdFormat::Rewarded);
  n.Show(AdFormat::Rewarded);
  // Just before the end of the five seconds the ad must still be up, so test mode skips the click
  // and not the countdown.
  n.h.StepSeconds(4.9);
  EXPECT_TRUE(n.network->isShowing());
  ASSERT_TRUE(n.StepUntilHeard("rewarded.hidden", 1.0));
  const auto names = n.events->Names();
  // Compares positions in the list. If no reward was ever heard, the search yields the end, which
  // is not less than the position of the hidden event, so the check fails as it should.
  const auto reward = std::find(names.begin(), names.end(), "rewarded.reward");
  const auto hidden = std::find(names.begin(), names.end(), "rewarded.hidden");
  EXPECT_LT(reward, hidden) << "the reward comes before the close";
}

TEST(LocalAdNetwork, LearnMoreReportsAClick) {
  NetworkHarness n;
  n.Load(AdFormat::Interstitial);
  n.Show(AdFormat::Interstitial);
  // One frame with the overlay up before the click, which the harness aims at what is on the
  // screen.
  n.h.Step();
  ASSERT_TRUE(n.h.Click(*n.overlay().learnMoreButton)) << n.h.lastError();
  ASSERT_TRUE(n.StepUntilHeard("interstitial.clicked", 1.0));
  EXPECT_TRUE(n.network->isShowing()) << "a click does not close the ad";
}

TEST(LocalAdNetwork, ShowFailuresReportDisplayFailedAndPutNothingUp) {
  // `arrange` brings a new network to the point where showing must fail, `code` is the reason
  // expected, and `consumesTheAd` marks the failures after which the loaded ad is used up.
  struct Case {
    const char* name;
    std::function<void(NetworkHarness&)> arrange;
    AdErrorCode code;
    bool consumesTheAd;
  };
  const std::vector<Case> cases = {
      {"nothing loaded", [](NetworkHarness&) {}, AdErrorCode::AdNotReady, false},
      {"injected failure",
       [](NetworkHarness& n) {
         n.Load(AdFormat::Rewarded);
         n.network->InjectDisplayFailures(1);
       },
       AdErrorCode::DisplayFailed, true},
      {"failDisplays setting",
       [](NetworkHarness& n) {
         n.Load(AdFormat::Rewarded);
         // Changed after the load, on the running network: the setting is looked at when an ad is
         // shown, not fixed at construction.
         n.network->settings().failDisplays = true;
       },
       AdErrorCode::DisplayFailed, true},
      {"another ad on screen",
       [](NetworkHarness& n) {
         n.Load(AdFormat::Interstitial);
         n.Show(AdFormat::Interstitial);
         n.Load(AdFormat::Rewarded);
       },
       AdErrorCode::FullscreenAdAlreadyShowing, false},
  };
  for (const Case& c : cases) {
    NetworkHarness n;
    c.arrange(n);
    // Remembered before the attempt because one case already has an interstitial up. The failed
    // show must leave the overlay as it was: still up in that case, still down in the others.
    const bool interstitialUp = n.network->isShowing();
    n.Show(AdFormat::Rewarded);
    EXPECT_EQ(n.overlay().isShowing(), interstitialUp) << c.name;
    ASSERT_TRUE(n.StepUntilHeard("rewarded.displayFailed", 1.0)) << c.name;
    EXPECT_EQ(n.events->Last("rewarded.displayFailed")->error.code, c.code) << c.name;
    EXPECT_EQ(n.events->Count("rewarded.displayed"), 0u) << c.name;
    if (c.consumesTheAd) {
      EXPECT_FALSE(n.network->IsRewardedAdReady(kRewardedUnit)) << c.name;
    }
  }
}

// ---- when events arrive ----

TEST(LocalAdNetwork, NoEventArrivesInsideOrInTheFrameOfTheCallThatCausedIt) {
  NetworkHarness n({.settings = Settings([](auto& s) { s.loadLatencySeconds = 0.0; })});
  struct Step {
    const char* name;
    std::function<void()> call;
    const char* expected;
  };
  // The steps share one network and build on each other: the first load supplies the ad that is
  // shown, and the show supplies the one that is closed. Latency is zero, so nothing but the
  // deferral itself can delay an event.
  const std::vector<Step> steps = {
      {"load", [&] { n.network->LoadRewardedAd(kRewardedUnit); }, "rewarded.loaded"},
      {"load again while loaded", [&] { n.network->LoadRewardedAd(kRewardedUnit); },
       "rewarded.loaded"},
      {"load with a bad id", [&] { n.network->LoadInterstitial("xyz"); },
       "interstitial.loadFailed"},
      {"show nothing", [&] { n.network->ShowInterstitial(kInterstitialUnit); },
       "interstitial.displayFailed"},
      {"show", [&] { n.network->ShowRewardedAd(kRewardedUnit); }, "rewarded.displayed"},
      {"close", [&] { n.network->CloseShownAd(); }, "rewarded.hidden"},
  };
  for (const Step& s : steps) {
    // The list's length is compared right after the call to catch an event raised inside it; the
    // frame number taken here then shows that the event came in a later frame, not at the end of
    // the same one.
    const size_t before = n.events->heard.size();
    const uint64_t frame = n.engine().time.frameCount;
    s.call();
    EXPECT_EQ(n.events->heard.size(), before) << s.name << ": an event inside the call";
    ASSERT_TRUE(n.StepUntilHeard(s.expected, 2.0)) << s.name;
    // Must be strictly greater: an event delivered later within the same frame would carry the
    // same number and fail.
    EXPECT_GT(n.events->Last(s.expected)->frame, frame) << s.name;
  }
}

TEST(LocalAdNetwork, AClickOnCloseIsAnsweredInALaterFrame) {
  // A click is handled with the frame's input, before the main thread's queue is drained in
  // that same frame: the hidden event must still wait for the next one.
  NetworkHarness n;
  n.Load(AdFormat::Interstitial);
  n.Show(AdFormat::Interstitial);
  n.h.StepSeconds(3.1);
  const uint64_t before = n.engine().time.frameCount;
  ASSERT_TRUE(n.h.Click(*n.overlay().closeButton)) << n.h.lastError(); // steps one frame
  EXPECT_EQ(n.events->Count("interstitial.hidden"), 0u);
  ASSERT_TRUE(n.StepUntilHeard("interstitial.hidden", 1.0));
  // The click ran in frame before + 1, so the event has to come in before + 2 or later. If
  // `before` is 100, the click is handled in 101 and a hidden event stamped 101 would be too
  // early.
  EXPECT_GT(n.events->Last("interstitial.hidden")->frame, before + 1);
}

TEST(LocalAdNetwork, EventsStillOnTheirWayAreDroppedWhenTheNetworkGoes) {
  NetworkHarness n;
  n.Load(AdFormat::Rewarded);
  n.Show(AdFormat::Rewarded); // displayed and revenue are queued for the next frame
  // The recorder goes first because it is subscribed to the network; the queued deliveries are
  // left behind in the engine's queue, which outlives both.
  n.events.reset();
  n.network.reset();
  n.h.Step(3); // what was queued runs and finds nobody to deliver to
  // An empty queue shows that the leftover deliveries were run and discarded, not just left
  // waiting.
  EXPECT_TRUE(n.engine().mainThread.empty());
}

} // namespace

// ---- lifetimes ----

TEST(LocalAdNetwork, WhenItsObjectGoesLoadsAndShowsFailWithAReason) {
  NetworkHarness n;
  n.Load(AdFormat::Rewarded);
  // Takes the object away from under a network that is still alive, after an ad was loaded, so the
  // show below fails for the missing overlay and not for a missing ad.
  n.engine().Destroy(*n.home); // its agent and overlay go with it
  n.h.Step();
  // The network must notice that its overlay is gone and answer null, not hand out a stale
  // pointer. The harness's `overlay()` dereferences this result, so it cannot be used from here
  // on.
  EXPECT_EQ(n.network->overlay(), nullptr);

  n.network->ShowRewardedAd(kRewardedUnit);
  ASSERT_TRUE(n.StepUntilHeard("rewarded.displayFailed", 1.0));
  EXPECT_EQ(n.events->Last("rewarded.displayFailed")->error.message, "the ad overlay is gone");
  // A load needs the agent's timer, which went with the object, so it too is answered with a
  // failure event instead of silence.
  n.network->LoadInterstitial(kInterstitialUnit);
  ASSERT_TRUE(n.StepUntilHeard("interstitial.loadFailed", 1.0));
  EXPECT_EQ(n.events->Last("interstitial.loadFailed")->error.message,
            "the ad network's object is gone");
}

TEST(LocalAdNetwork, ItsAgentAndOverlayGoWithItAndALoadUnderWayIsDropped) {
  NetworkHarness n;
  n.network->LoadRewardedAd(kRewardedUnit); // its timer runs on the agent
  n.events.reset();
  // The opposite case: the network goes while its object stays, so it has to remove from `home`
  // what it added there.
  n.network.reset();
  // Twice the 1.5 seconds the load would have taken, so a timer that survived would have fired by
  // now.
  n.h.StepSeconds(3.0);
  EXPECT_EQ(n.home->GetComponent<services::AdNetworkAgent>(), nullptr);
  EXPECT_EQ(n.home->FindChild("AdOverlay"), nullptr);
  EXPECT_TRUE(n.engine().mainThread.empty());
}

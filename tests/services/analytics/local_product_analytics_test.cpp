/*
 * Checks when LocalProductAnalytics refuses, holds or sends an event. Without consent a call is
 * refused and logged; with consent but before Initialize an event is held; Initialize then
 * delivers the held events, and later ones go to the sinks directly. Withdrawing consent empties
 * the held list. The tests read the outcome from the in-memory sink's records and the captured log
 * lines.
 */
#include "services/analytics/local_product_analytics.hpp"

#include "services/analytics/in_memory_event_sink.hpp"
#include "test_support.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace services {
namespace {

using testing::CapturedLog;

// The order of the members matters: analytics is built from the sink and from a callable that
// points at log, so both must be constructed before it and destroyed after it.
struct Fixture {
  std::shared_ptr<InMemoryEventSink> sink = std::make_shared<InMemoryEventSink>();
  CapturedLog log;
  LocalProductAnalytics analytics{{sink}, log.Sink()};

  // Consent comes first because Initialize is refused without it and would leave the object
  // uninitialised.
  void StartWithConsent() {
    analytics.SetHasUserConsent(true);
    analytics.Initialize();
  }
};

// The expected records repeat these strings letter for letter, odd spelling included, so a change
// here needs the same change there. The two design events differ in having no value and a value of
// zero.
void SendOneOfEach(ProductAnalytics& analytics) {
  analytics.NewProgressionEvent(ProgressionStatus::Start, "Tavlon", "Episode1", "Level1", 0);
  analytics.NewDesignEvent("Gameplay:No_Internt_Popup");
  analytics.NewDesignEvent("Gameplay:Episode1:Level1", 0.0f);
  analytics.NewAdEvent(AdAction::Request, AdType::RewardedVideo, "applovin", "rad_Requested");
}

TEST(LocalProductAnalytics, RefusesEveryCallBeforeConsentWithOneLinePerOperation) {
  Fixture f;
  f.analytics.Initialize();
  SendOneOfEach(f.analytics);
  // The second round must add no log lines. NewDesignEvent is refused four times in total, twice
  // per round, and still shows up once.
  f.analytics.Initialize();
  SendOneOfEach(f.analytics);

  EXPECT_TRUE(f.sink->Records().empty());
  EXPECT_FALSE(f.analytics.IsInitialized());
  EXPECT_EQ(f.log.Lines(), (std::vector<std::string>{
                               "analytics: refused Initialize before consent",
                               "analytics: refused NewProgressionEvent before consent",
                               "analytics: refused NewDesignEvent before consent",
                               "analytics: refused NewAdEvent before consent",
                           }));
}

TEST(LocalProductAnalytics, SendsEachEventShapeExactlyAsGiven) {
  Fixture f;
  f.StartWithConsent();
  SendOneOfEach(f.analytics);
  // Covers a negative score, which has to arrive with its sign and not be clamped to zero.
  f.analytics.NewProgressionEvent(ProgressionStatus::Fail, "Tavlon", "Episode1", "Level12", -7);
  f.analytics.NewDesignEvent("Gameplay:Level_Number2:Dice_Roll_Count_4", 2.5f);
  f.analytics.NewAdEvent(AdAction::FailedShow, AdType::Interstitial, "applovin",
                         "iad_FailedToLoad");

  // Four records from SendOneOfEach and three from the calls above, in sending order. The missing
  // value and 0.0f must stay distinct, so an event without a value may not be stored as zero.
  const std::vector<EventRecord> expected = {
      ProgressionEvent{ProgressionStatus::Start, "Tavlon", "Episode1", "Level1", 0},
      DesignEvent{"Gameplay:No_Internt_Popup", std::nullopt},
      DesignEvent{"Gameplay:Episode1:Level1", 0.0f},
      AdEvent{AdAction::Request, AdType::RewardedVideo, "applovin", "rad_Requested"},
      ProgressionEvent{ProgressionStatus::Fail, "Tavlon", "Episode1", "Level12", -7},
      DesignEvent{"Gameplay:Level_Number2:Dice_Roll_Count_4", 2.5f},
      AdEvent{AdAction::FailedShow, AdType::Interstitial, "applovin", "iad_FailedToLoad"},
  };
  EXPECT_EQ(f.sink->Records(), expected);
  EXPECT_TRUE(f.log.Lines().empty());
}

TEST(LocalProductAnalytics, WritesEveryEventToEverySink) {
  auto first = std::make_shared<InMemoryEventSink>();
  auto second = std::make_shared<InMemoryEventSink>();
  LocalProductAnalytics analytics({first, second});
  analytics.SetHasUserConsent(true);
  analytics.Initialize();
  analytics.NewDesignEvent("applovin:rad:radShowCall");

  // The empty braces leave the optional value unset, the same as std::nullopt in the test above.
  const std::vector<EventRecord> expected = {DesignEvent{"applovin:rad:radShowCall", {}}};
  EXPECT_EQ(first->Records(), expected);
  EXPECT_EQ(second->Records(), expected);
}

TEST(LocalProductAnalytics, HoldsEventsSentBeforeInitializeAndDeliversThemInOrder) {
  Fixture f;
  f.analytics.SetHasUserConsent(true);
  f.analytics.NewDesignEvent("Splash:ConsentPopup:Agreed");
  f.analytics.NewDesignEvent("Gameplay:Episode1:Level1", 0.0f);
  // Consent without Initialize holds the events; nothing may reach the sink yet.
  EXPECT_TRUE(f.sink->Records().empty());

  f.analytics.Initialize();
  // Sent after the held events have gone out, so it must come third.
  f.analytics.NewDesignEvent("applovin:rad:radShowCall");
  f.analytics.Initialize(); // a second start-up must not send the held events again

  const std::vector<EventRecord> expected = {
      DesignEvent{"Splash:ConsentPopup:Agreed", {}},
      DesignEvent{"Gameplay:Episode1:Level1", 0.0f},
      DesignEvent{"applovin:rad:radShowCall", {}},
  };
  EXPECT_EQ(f.sink->Records(), expected);
}

TEST(LocalProductAnalytics, WithdrawingConsentDropsHeldEventsAndStopsSending) {
  Fixture f;
  f.analytics.SetHasUserConsent(true);
  f.analytics.NewDesignEvent("held");
  // Withdrawing consent clears the held event for good; granting it again on the next line does
  // not restore it.
  f.analytics.SetHasUserConsent(false);
  f.analytics.SetHasUserConsent(true);
  f.analytics.Initialize();
  f.analytics.NewDesignEvent("sent");
  f.analytics.SetHasUserConsent(false);
  f.analytics.NewDesignEvent("refused");

  EXPECT_EQ(f.sink->Records(), (std::vector<EventRecord>{DesignEvent{"sent", {}}}));
  // The one line comes from the last call. Dropping the held event writes nothing to the log.
  EXPECT_EQ(f.log.Lines(),
            (std::vector<std::string>{"analytics: refused NewDesignEvent before consent"}));
}

TEST(LocalProductAnalytics, BoundsTheEventsHeldBeforeInitializeAndSaysSoOnce) {
  Fixture f;
  f.analytics.SetHasUserConsent(true);
  // With the limit at 1000, i runs from 0 to 1002: Event0 to Event999 are held and the last three
  // find the list full. The oldest events are the ones kept.
  for (std::size_t i = 0; i < LocalProductAnalytics::kMaxPendingEvents + 3; ++i) {
    f.analytics.NewDesignEvent("Gameplay:Event" + std::to_string(i));
  }
  f.analytics.Initialize();

  const auto records = f.sink->Records();
  ASSERT_EQ(records.size(), LocalProductAnalytics::kMaxPendingEvents);
  EXPECT_EQ(records.front(), EventRecord(DesignEvent{"Gameplay:Event0", {}}));
  // Three events are dropped but a single line reports it, so a long wait for Initialize cannot
  // flood the log.
  EXPECT_EQ(f.log.Lines(), (std::vector<std::string>{
                               "analytics: dropping events: 1000 already wait for Initialize"}));
}

} // namespace
} // namespace services

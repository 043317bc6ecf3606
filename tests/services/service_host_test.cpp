/*
 * Runs ServiceHost inside test engines to check its lifetime, its consent gate and where its
 * events end up. InMemory and OnDisk choose between an in-memory record and a log file, and
 * HostScene ties a host to an engine and clears the scene at the end. Tests that expect events
 * grant consent first and then call Initialize, because an Initialize without consent is refused.
 */
#include "services/service_host.hpp"

#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/log/log.hpp"
#include "services/ads/ad_mediation.hpp"
#include "services/ads/ad_overlay.hpp"
#include "services/ads/local_ad_network.hpp"
#include "services/analytics/event_log.hpp"
#include "services/analytics/event_summary.hpp"
#include "services/analytics/in_memory_event_sink.hpp"
#include "tests/services/ads/ads_test_support.hpp"
#include "tests/services/analytics/test_support.hpp"

namespace {

using services::ServiceHost;
using services::ServiceSettings;
using services::testing::ReadAll;
using services::testing::TempFolder;

ServiceSettings InMemory() {
  ServiceSettings s;
  s.eventsInMemoryOnly = true;
  return s;
}

// Gives the three secrets different values, so a failed search tells which one leaked.
ServiceSettings OnDisk(const std::filesystem::path& file) {
  ServiceSettings s;
  s.eventLogPath = file;
  // 40 + 46 = 86 characters, the key length the settings loader asks for.
  s.sdkKey = std::string(40, 'S') + std::string(46, '7');
  s.rewardedAdUnitId = "abcdef0123456789";
  s.interstitialAdUnitId = "9876543210fedcba";
  return s;
}

// The harness is declared before the reference because creating the host needs its engine. The
// reference owns nothing: the host belongs to the engine's scene.
struct HostScene {
  explicit HostScene(const ServiceSettings& settings)
      : host(services::CreateServiceHost(h.engine(), settings)) {}
  // A destructor's body runs before its members are destroyed, so the scene objects, the host
  // among them, are cleared while the engine is still alive.
  ~HostScene() { ads_test::DestroyAllRoots(h); }
  testing_support::GameHarness h;
  ServiceHost& host;
};

// Takes the ad unit id as an argument so that a test can pass a secret and look for it afterwards.
void SendAnImpression(ServiceHost& host, const std::string& adUnitId) {
  const services::Parameter params[] = {{"ad_unit_name", adUnitId}, {"value", 0.25}};
  host.measurement->LogEvent("ad_impression", params);
}

TEST(ServiceHost, EachEngineRunsItsOwnHost) {
  HostScene first(InMemory());
  // Both engines are alive together, so a host kept in one global would make the two lookups below
  // return the same object.
  HostScene second(InMemory());
  EXPECT_NE(&second.host, &first.host) << "a second engine gets a host of its own";
  EXPECT_EQ(ServiceHost::Of(first.h.engine()), &first.host);
  EXPECT_EQ(ServiceHost::Of(second.h.engine()), &second.host);
  EXPECT_EQ(&second.host.engine(), &second.h.engine());
}

TEST(ServiceHost, NoHostReadsNullOnceTheHostIsGone) {
  testing_support::GameHarness h;
  EXPECT_EQ(ServiceHost::Of(h.engine()), nullptr);
  services::CreateServiceHost(h.engine(), InMemory());
  // Shows that the host was found, so the null two lines down comes from destroying it and not
  // from a creation that never worked.
  ASSERT_NE(ServiceHost::Of(h.engine()), nullptr);
  ads_test::DestroyAllRoots(h);
  EXPECT_EQ(ServiceHost::Of(h.engine()), nullptr);
}

TEST(ServiceHost, EachEngineFindsTheAdOverlayOfItsOwnHost) {
  // An engine without a host covers the null result; the two scenes after it show that the lookup
  // goes by engine.
  testing_support::GameHarness alone;
  EXPECT_EQ(services::FindAdOverlay(alone.engine()), nullptr) << "no host, no overlay";
  HostScene first(InMemory());
  HostScene second(InMemory());
  services::AdOverlay* firstOverlay = services::FindAdOverlay(first.h.engine());
  ASSERT_NE(firstOverlay, nullptr);
  EXPECT_NE(firstOverlay, services::FindAdOverlay(second.h.engine()));
  EXPECT_FALSE(firstOverlay->isShowing()) << "hidden until an ad shows";
}

TEST(ServiceHost, CreatesOneHostThatSurvivesSceneLoads) {
  HostScene s(InMemory());
  EXPECT_EQ(ServiceHost::Of(s.h.engine()), &s.host);
  EXPECT_NE(s.host.analytics, nullptr);
  EXPECT_NE(s.host.measurement, nullptr);
  EXPECT_NE(s.host.ads, nullptr);
  EXPECT_NE(s.host.memoryEvents, nullptr);
  // In-memory mode opens no log file, so memoryEvents is set and this stays null.
  EXPECT_EQ(s.host.eventLog, nullptr);

  s.h.engine().scenes.Register("Next", 0, [](engine::Engine& e) { e.CreateObject("Thing"); });
  s.h.LoadScene("Next");
  s.h.Step();
  EXPECT_EQ(ServiceHost::Of(s.h.engine()), &s.host);
  // The host's object is marked persistent, which is what should carry it through the scene load
  // above.
  EXPECT_TRUE(s.host.gameObject().persistent());
  // The settings of a second call start no second host; the caller gets the running one.
  EXPECT_EQ(&services::CreateServiceHost(s.h.engine(), InMemory()), &s.host)
      << "a second call hands back the running host";
}

TEST(ServiceHost, EveryServiceRefusesUntilConsentIsGranted) {
  HostScene s(InMemory());
  s.host.analytics->Initialize();
  s.host.analytics->NewDesignEvent("Gameplay:Early");
  SendAnImpression(s.host, "0000000000000000");
  s.host.ads->LoadRewardedAd(s.host.settings.rewardedAdUnitId);
  // Two simulated seconds exceed the default ad load time of 1.5, so a load that slipped past the
  // gate would have time to finish.
  s.h.StepSeconds(2.0);
  EXPECT_TRUE(s.host.memoryEvents->Records().empty());
  for (const char* line : {"analytics: refused Initialize before consent",
                           "analytics: refused NewDesignEvent before consent",
                           "analytics: refused LogEvent before consent",
                           "ads: refused LoadRewardedAd before consent"}) {
    // Exactly one line each; these refusals from both analytics services and the ads service all
    // reach the engine's log.
    EXPECT_EQ(s.h.log().Count(line), 1u) << line;
  }

  services::GrantConsent(s.host);
  // Called again because the earlier call was refused and left nothing initialised.
  s.host.analytics->Initialize();
  s.host.analytics->NewDesignEvent("Gameplay:Later");
  SendAnImpression(s.host, "0000000000000000");
  // One design event and one impression. The two sent before consent were dropped and must not
  // turn up here.
  EXPECT_EQ(s.host.memoryEvents->Records().size(), 2u);
}

TEST(ServiceHost, SecretsStayOutOfTheEventLogAndTheLog) {
  TempFolder folder;
  const auto file = folder.path / "events.jsonl";
  const ServiceSettings settings = OnDisk(file);
  {
    // The inner block destroys the scene and its host before the file is read below.
    HostScene s(settings);
    ASSERT_NE(s.host.eventLog, nullptr);
    services::GrantConsent(s.host);
    s.host.analytics->Initialize();
    SendAnImpression(s.host, settings.rewardedAdUnitId);
    SendAnImpression(s.host, settings.interstitialAdUnitId);
    // The key goes in before the SDK starts. The ad calls that follow take the secret ids through
    // the ads code, so its log lines are searched too.
    s.host.ads->SetSdkKey(settings.sdkKey);
    s.host.ads->InitializeSdk();
    s.host.ads->LoadRewardedAd(settings.rewardedAdUnitId);
    s.host.ads->ShowInterstitial(settings.interstitialAdUnitId);
    // Longer than the default 1.5 second load, so messages about the finished load are in the log
    // before it is searched.
    s.h.StepSeconds(3.0);
    for (const std::string& line : s.h.log().Lines()) {
      EXPECT_EQ(line.find(settings.sdkKey), std::string::npos) << line;
      EXPECT_EQ(line.find(settings.rewardedAdUnitId), std::string::npos) << line;
      EXPECT_EQ(line.find(settings.interstitialAdUnitId), std::string::npos) << line;
    }
  }
  const std::string text = ReadAll(file);
  // Finding the labels proves that both impressions reached the file; without that, an empty file
  // would pass the two searches below.
  EXPECT_NE(text.find("<rewarded ad unit>"), std::string::npos) << text;
  EXPECT_NE(text.find("<interstitial ad unit>"), std::string::npos) << text;
  EXPECT_EQ(text.find(settings.rewardedAdUnitId), std::string::npos) << text;
  EXPECT_EQ(text.find(settings.interstitialAdUnitId), std::string::npos) << text;
}

TEST(ServiceHost, TheEventLogSurvivesARestartAndIsSummarised) {
  TempFolder folder;
  const auto file = folder.path / "events.jsonl";
  // Each pass builds a new engine and host on the same file and destroys them at its end, so the
  // second run has to add to the log and not replace it.
  for (int run = 0; run < 2; ++run) {
    HostScene s(OnDisk(file));
    services::GrantConsent(s.host);
    s.host.analytics->Initialize();
    s.host.analytics->NewProgressionEvent(services::ProgressionStatus::Start, "Tavlon", "Episode1",
                                          "Level3", 0);
    s.host.measurement->LogEvent("Level_3_Started");
  }
  const services::EventSummary summary = services::Summarize(file);
  // The message is evaluated just when the assertion fails, which is when error holds a value.
  ASSERT_FALSE(summary.error) << *summary.error;
  // Two events per run over two runs.
  EXPECT_EQ(summary.events, 4u);
  // Each run sends a Start for Level3 and a Level_3_Started event, yet the count is 2 and not 4,
  // so just one of the two kinds counts as a start.
  EXPECT_EQ(summary.levels.at(3).started, 2u);
  EXPECT_EQ(summary.measurementEvents.at("Level_3_Started"), 2u);
}

} // namespace

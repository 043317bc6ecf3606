/*
 * Starts a game scene with local ad and analytics services and gives tests helpers to wait for
 * ads, close them and read back what was recorded. The constructor's order matters: the host must
 * exist before the manager objects are created and activated, and the scene is loaded last so its
 * start-up code finds active managers. The event readers filter a snapshot of the host's in-memory
 * records, while the ad helpers step the harness and poll the network that the constructor looked
 * up.
 */
#include "tests/game/ads/ads_fixture.hpp"

#include <gtest/gtest.h>

#include "engine/core/scene_object.hpp"
#include "engine/net/reachability.hpp"
#include "game/ads/ads_objects.hpp"
#include "services/analytics/in_memory_event_sink.hpp"
#include "services/analytics/local_app_measurement.hpp"

namespace ads_test {

namespace {
// Takes the options by non-const reference because it moves the level content out of them; the
// constructor body still reads the remaining fields afterwards. Loading is switched off here so
// that the constructor can call Load itself once the services are up.
testing_support::GamePlayOptions FixtureOptions(AdsGameOptions& options) {
  testing_support::GamePlayOptions o;
  o.content = std::move(options.content);
  o.levelIndex = options.levelIndex;
  o.load = false;
  return o;
}
} // namespace

AdsGame::AdsGame(AdsGameOptions options) : f(FixtureOptions(options)) {
  engine().network.Force(true);
  services::ServiceSettings settings;
  settings.eventsInMemoryOnly = true;
  settings.adNetwork.loadLatencySeconds = options.loadLatencySeconds;
  settings.adNetwork.fillRate = options.fillRate;
  settings.adNetwork.failDisplays = options.failDisplays;
  host = &services::CreateServiceHost(engine(), settings);
  // Null if the host's ad service is of another type; the ad helpers dereference this pointer
  // without a check.
  network = dynamic_cast<services::LocalAdNetwork*>(host->ads.get());
  if (options.dependencyCheck) {
    // The replacement writes to the same in-memory sink as the host, so Events still sees what it
    // records. It is swapped in before the managers are activated.
    host->measurement = std::make_unique<services::LocalAppMeasurement>(
        std::vector<std::shared_ptr<services::EventSink>>{host->memoryEvents},
        services::ErrorSink{}, std::move(options.dependencyCheck));
  }
  if (options.consent)
    services::GrantConsent(*host);
  firebaseObj = &game::CreateFirebaseObject(engine());
  adsObj = &game::CreateAdsObjects(engine());
  if (options.activateManagers) {
    firebaseObj->SetActive(true);
    adsObj->SetActive(true);
  }
  if (options.loadScene)
    f.Load();
}

std::vector<services::EventRecord> AdsGame::Events() const {
  return host->memoryEvents->Records();
}

std::vector<services::EventRecord> AdsGame::EventsFrom(size_t from) const {
  std::vector<services::EventRecord> all = Events();
  if (from >= all.size())
    return {};
  // With five records, a start of 3 returns the records at indexes 3 and 4; a start of 5 or more
  // has already returned an empty list.
  return {all.begin() + static_cast<std::ptrdiff_t>(from), all.end()};
}

std::vector<std::string> AdsGame::DesignIds() const {
  std::vector<std::string> ids;
  for (const auto& r : Events()) {
    if (const auto* d = std::get_if<services::DesignEvent>(&r))
      ids.push_back(d->id);
  }
  return ids;
}

std::vector<std::string> AdsGame::AdPlacements() const {
  std::vector<std::string> placements;
  for (const auto& r : Events()) {
    if (const auto* a = std::get_if<services::AdEvent>(&r))
      placements.push_back(a->placement);
  }
  return placements;
}

bool AdsGame::StepUntilRewardedReady(double maxSeconds) {
  const bool ready = h().StepUntil(
      [&] { return network->IsRewardedAdReady(host->settings.rewardedAdUnitId); }, maxSeconds);
  h().Step(); // the loaded event reaches the manager a frame later
  return ready;
}

bool AdsGame::StepUntilInterstitialReady(double maxSeconds) {
  const bool ready = h().StepUntil(
      [&] { return network->IsInterstitialReady(host->settings.interstitialAdUnitId); },
      maxSeconds);
  h().Step();
  return ready;
}

bool AdsGame::WatchAndClose(double maxSeconds) {
  services::AdOverlay* overlay = network->overlay();
  if (!network->isShowing() || !overlay) {
    ADD_FAILURE() << "no ad on screen";
    return false;
  }
  // Running out of time here returns false without adding a test failure, so callers need to check
  // the result.
  if (!h().StepUntil([&] { return overlay->countdownEnded(); }, maxSeconds))
    return false;
  // Adding both hidden-event counts lets one helper serve either kind of ad. If the sum is 1
  // before the click, the final wait ends when it reaches 2, so closes from earlier ads are not
  // mistaken for this one.
  const size_t closes = LogCount("OnRewardedAdHiddenEvent") + LogCount("OnInterstitialHiddenEvent");
  if (!h().Click(*overlay->closeButton)) {
    ADD_FAILURE() << h().lastError();
    return false;
  }
  return h().StepUntil(
      [&] {
        return LogCount("OnRewardedAdHiddenEvent") + LogCount("OnInterstitialHiddenEvent") > closes;
      },
      2.0);
}

} // namespace ads_test

#pragma once
// The game-play scene with our services and the persistent managers, as the game runs them
// after the splash: a ServiceHost keeping events in memory (consent granted unless asked not
// to), the AdsObj and FirebaseObj activated, the network reachable, then the scene loaded.
#include <optional>
#include <string>
#include <vector>

#include "engine/log/log.hpp"
#include "game/ads/ad_manager.hpp"
#include "game/ads/events_manager.hpp"
#include "game/ads/firebase_manager.hpp"
#include "game/ads/interstitial_ad_manager.hpp"
#include "services/ads/local_ad_network.hpp"
#include "services/analytics/event_record.hpp"
#include "services/analytics/local_app_measurement.hpp"
#include "services/service_host.hpp"
#include "tests/support/gameplay_fixture.hpp"

namespace ads_test {

struct AdsGameOptions {
  int levelIndex = 3; // level 4: random dice, paid hints
  std::optional<game::GameContent> content{};
  bool consent = true;
  bool activateManagers = true;
  bool loadScene = true;
  double loadLatencySeconds = 0.5;
  double fillRate = 1.0;     // 0: no advertisement ever fills
  bool failDisplays = false; // every advertisement fails to display
  // Replaces the app-measurement service's dependency check when set.
  services::DependencyCheck dependencyCheck{};
};

class AdsGame {
public:
  explicit AdsGame(AdsGameOptions options = {});

  testing_support::GamePlayFixture f;
  services::ServiceHost* host = nullptr;
  services::LocalAdNetwork* network = nullptr;
  engine::SceneObject* adsObj = nullptr;
  engine::SceneObject* firebaseObj = nullptr;

  testing_support::GameHarness& h() { return f.harness(); }
  engine::Engine& engine() { return f.engine(); }
  game::GameController& gc() { return *f.controller(); }
  game::AdManager& rewarded() { return *game::AdManager::instance; }
  game::InterstitialAdManager& interstitial() { return *game::InterstitialAdManager::instance; }

  // What reached the analytics services, in order.
  std::vector<services::EventRecord> Events() const;
  std::vector<std::string> DesignIds() const;
  std::vector<std::string> AdPlacements() const;
  // Records from the `from`-th on.
  std::vector<services::EventRecord> EventsFrom(size_t from) const;
  size_t EventCount() const { return Events().size(); }
  size_t LogCount(std::string_view line) { return h().log().Count(line); }

  bool StepUntilRewardedReady(double maxSeconds = 10.0);
  bool StepUntilInterstitialReady(double maxSeconds = 10.0);
  // Sits through the ad on screen, presses its close button and steps until the manager
  // handled the close.
  bool WatchAndClose(double maxSeconds = 15.0);
};

} // namespace ads_test

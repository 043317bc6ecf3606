#pragma once
// Shared by the ad-network tests: a recorder of every event an ad-mediation service raises
// (with the frame it arrived in), and a harness holding one LocalAdNetwork.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "services/ads/ad_mediation.hpp"
#include "services/ads/local_ad_network.hpp"
#include "tests/support/game_harness.hpp"

namespace ads_test {

inline constexpr std::string_view kRewardedUnit = "0123456789abcdef";
inline constexpr std::string_view kInterstitialUnit = "fedcba9876543210";
inline constexpr double kFrame = 1.0 / 45.0;

// 86 letters, digits and underscores.
std::string ValidSdkKey();

struct Heard {
  std::string what; // "initialized", "rewarded.loaded", "interstitial.hidden", ...
  std::string adUnitId;
  uint64_t frame = 0;
  services::AdInfo info;
  services::AdError error;
};

class EventRecorder {
public:
  EventRecorder(services::AdMediation& mediation, const engine::Engine& engine);

  std::vector<Heard> heard;
  std::vector<std::string> Names() const;
  size_t Count(std::string_view what) const;
  const Heard* Last(std::string_view what) const;

private:
  void Subscribe(services::FullScreenAdEvents& events, const std::string& prefix);
  void Record(std::string what, const std::string& adUnitId, const services::AdInfo* info,
              const services::AdError* error);

  const engine::Engine& engine_;
  std::vector<services::Subscription> subscriptions_;
};

// The engine's own teardown walks its root lists while removing from them, which goes wrong
// with more than one root: tests that build several destroy them first.
void DestroyAllRoots(testing_support::GameHarness& h);

struct NetworkOptions {
  services::AdNetworkSettings settings{};
  bool consent = true;
  bool initialize = true; // key, user id and InitializeSdk, then steps until initialised
};

class NetworkHarness {
public:
  explicit NetworkHarness(NetworkOptions options = {});
  ~NetworkHarness();
  NetworkHarness(const NetworkHarness&) = delete;
  NetworkHarness& operator=(const NetworkHarness&) = delete;

  testing_support::GameHarness h;
  engine::SceneObject* home = nullptr;
  std::unique_ptr<services::LocalAdNetwork> network;
  std::unique_ptr<EventRecorder> events;

  engine::Engine& engine() { return h.engine(); }
  services::AdOverlay& overlay() { return *network->overlay(); }

  // Asks for an ad of `format` and steps until its load has answered.
  void Load(services::AdFormat format);
  void Show(services::AdFormat format);
  // Steps until an event named `what` has arrived (beyond those already heard).
  bool StepUntilHeard(std::string_view what, double maxSeconds = 30.0);
};

} // namespace ads_test

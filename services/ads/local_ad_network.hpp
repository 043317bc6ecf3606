#pragma once
// Our ad-mediation service. It behaves like a real one as far as the game can tell:
//  - InitializeSdk reports a moment later, once, through onSdkInitialized;
//  - a load answers after a latency of real time, filled with the configured fill rate
//    (drawn from its own seeded generator, so the game's draws stay as they were);
//  - an ad unit is ready only while it holds a loaded ad that has not been shown;
//  - showing puts an AdOverlay up above every canvas: displayed and revenue paid follow, the
//    reward comes at the end of a rewarded ad's count-down, hidden when the player closes it;
//  - every event arrives on the main thread in a later frame, never inside the call that
//    caused it;
//  - nothing is done before consent: a refused operation writes one log line (once per
//    operation) and is dropped.
// The SDK key and the ad unit ids never appear in its log lines.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "engine/core/component.hpp"
#include "services/ads/ad_mediation.hpp"
#include "services/ads/ad_network_settings.hpp"
#include "services/ads/ad_overlay.hpp"

namespace engine {
class Engine;
class SceneObject;
} // namespace engine

namespace services {

class LocalAdNetwork;

// Runs the network's clocks on the main thread: each load waits out its latency here. The
// agent and the network each hold the other by a self-clearing reference: whichever goes
// first, the other finds it gone.
class AdNetworkAgent : public engine::Component {
public:
  engine::Ref<LocalAdNetwork> network;

  void StartLoadTimer(uint64_t loadId, double seconds);
  void StartInitializeTimer(double seconds);

private:
  [[nodiscard]] engine::Sequence FinishLoadAfter(uint64_t loadId, double seconds);
  [[nodiscard]] engine::Sequence FinishInitializeAfter(double seconds);
};

class LocalAdNetwork final : public AdMediation, public AdOverlayListener {
public:
  static constexpr std::string_view kNetworkName = "LocalAdNetwork";

  // Puts its agent and its (hidden) overlay on `home`, a persistent object that is not under
  // a canvas; the network is meant to live as long as that object.
  LocalAdNetwork(engine::SceneObject& home, AdNetworkSettings settings = {});
  ~LocalAdNetwork() override;
  LocalAdNetwork(const LocalAdNetwork&) = delete;
  LocalAdNetwork& operator=(const LocalAdNetwork&) = delete;

  void SetHasUserConsent(bool hasConsent) override;
  void SetSdkKey(std::string_view sdkKey) override;
  void SetUserId(std::string_view userId) override;
  void InitializeSdk() override;

  void LoadRewardedAd(std::string_view adUnitId) override;
  bool IsRewardedAdReady(std::string_view adUnitId) override;
  void ShowRewardedAd(std::string_view adUnitId) override;

  void LoadInterstitial(std::string_view adUnitId) override;
  bool IsInterstitialReady(std::string_view adUnitId) override;
  void ShowInterstitial(std::string_view adUnitId) override;

  // ---- for tests and diagnostics ----
  const AdNetworkSettings& settings() const { return settings_; }
  AdNetworkSettings& settings() { return settings_; }
  // The next `count` loads (or displays) fail, on top of what the settings say.
  void InjectLoadFailures(int count) { injectedLoadFailures_ += count; }
  void InjectDisplayFailures(int count) { injectedDisplayFailures_ += count; }
  bool isInitialized() const { return initialized_; }
  bool isShowing() const { return showing_.has_value(); }
  AdOverlay* overlay() const { return overlay_.get(); }
  // Closes the ad on screen as the player's close button would, count-down or not.
  void CloseShownAd();

private:
  friend class AdNetworkAgent;

  struct Unit {
    bool loading = false;
    uint64_t loadId = 0;
    bool hasLoadedAd = false;
  };
  struct Shown {
    AdFormat format;
    std::string adUnitId;
    AdInfo info;
  };
  using UnitKey = std::pair<AdFormat, std::string>;

  bool Allows(std::string_view operation);
  void Load(AdFormat format, std::string_view adUnitId, std::string_view operation);
  bool IsReady(AdFormat format, std::string_view adUnitId, std::string_view operation);
  void Show(AdFormat format, std::string_view adUnitId, std::string_view operation);
  void FinishLoad(uint64_t loadId);
  void FinishInitialize();
  FullScreenAdEvents& EventsOf(AdFormat format);
  AdInfo DescribeAd(AdFormat format, const std::string& adUnitId) const;
  bool DrawFill();

  // Hands `deliver` to the main thread for the next frame; dropped if the network is gone by
  // then.
  void Post(std::function<void()> deliver);
  void PostAfterFrame(uint64_t frame, std::function<void()> deliver);
  void PostLoadFailed(AdFormat format, std::string adUnitId, AdErrorCode code, std::string message);
  void PostDisplayFailed(AdFormat format, std::string adUnitId, AdErrorCode code,
                         std::string message);

  // AdOverlayListener
  void OnAdCountdownEnded() override;
  void OnAdCloseClicked() override;
  void OnAdContentClicked() override;

  engine::Engine& engine_;
  AdNetworkSettings settings_;
  engine::Ref<AdNetworkAgent> agent_;
  engine::Ref<AdOverlay> overlay_;

  bool hasConsent_ = false;
  std::set<std::string, std::less<>> refusedOperations_;
  std::string sdkKey_;
  std::string userId_;
  bool initialized_ = false;

  std::map<UnitKey, Unit> units_;
  uint64_t nextLoadId_ = 1;
  std::optional<Shown> showing_;
  int injectedLoadFailures_ = 0;
  int injectedDisplayFailures_ = 0;
  uint64_t rngState_ = 0;
};

} // namespace services

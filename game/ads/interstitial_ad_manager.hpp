#pragma once
// The interstitial manager: one interstitial kept loaded, shown between levels; its close
// moves the game on through the controller's two interstitial flags.
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "services/ads/ad_mediation.hpp"

namespace game {

class InterstitialAdManager : public engine::Component {
public:
  static thread_local engine::InstanceSlot<InterstitialAdManager> instance;

  std::string adUnitId; // a deployment setting
  int retryAttempt = 0;

  void Awake() override;
  void OnDestroy() override;

  void ShowInterstitialAd();
  void LoadInterstitial();
  void InitializeInterstitialAds();

  // ---- the ad-mediation service's events ----
  void OnInterstitialLoadedEvent(const std::string& adUnitId, const services::AdInfo& adInfo);
  void OnInterstitialLoadFailedEvent(const std::string& adUnitId, const services::AdError& error);
  void OnInterstitialDisplayedEvent(const std::string& adUnitId, const services::AdInfo& adInfo);
  void OnInterstitialClickedEvent(const std::string& adUnitId, const services::AdInfo& adInfo);
  void OnInterstitialHiddenEvent(const std::string& adUnitId, const services::AdInfo& adInfo);
  void OnInterstitialAdFailedToDisplayEvent(const std::string& adUnitId,
                                            const services::AdError& error);
  void OnAdRevenuePaidEvent(const std::string& adUnitId, const services::AdInfo& adInfo);

private:
  void RouteInterstitialClose();
  // No interstitial to show: the player is told, and the level goes on without it.
  void GoOnWithoutInterstitial();
  [[nodiscard]] engine::Sequence RetryLoadAfter(double seconds);

  std::vector<services::Subscription> subscriptions_;
  engine::SequenceHandle retryRoutine_;
};

} // namespace game

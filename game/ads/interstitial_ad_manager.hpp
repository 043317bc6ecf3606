#pragma once
// The interstitial manager: one interstitial kept loaded, shown between levels for a request
// (AdRequest) whose completion moves the game on at its close, or without it when none shows.
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "game/ads/ad_request.hpp"
#include "services/ads/ad_mediation.hpp"

namespace game {

class InterstitialAdManager : public engine::Component {
public:
  static thread_local engine::InstanceSlot<InterstitialAdManager> instance;

  std::string adUnitId; // a deployment setting
  int retryAttempt = 0;

  void Awake() override;
  void OnDestroy() override;

  // Shows the loaded interstitial for `request`, or tells the player there is none and ends the
  // request as unavailable.
  void ShowInterstitialAd(AdRequest request = {});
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
  // No interstitial for `request`: the player is told, and the request goes on without it.
  void GoOnWithoutInterstitial(AdRequest request);
  [[nodiscard]] engine::Sequence RetryLoadAfter(double seconds);

  std::vector<services::Subscription> subscriptions_;
  engine::SequenceHandle retryRoutine_;
  AdRequest shown_; // the request of the interstitial on screen
};

} // namespace game

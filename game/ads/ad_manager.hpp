#pragma once
// The rewarded-advertisement manager: starts the services, keeps one rewarded advertisement
// loaded, shows it when a feature asks, and at every close hands the reward to whichever
// features set their routing flag.
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "services/ads/ad_mediation.hpp"

namespace game {

class AdManager : public engine::Component {
public:
  static thread_local engine::InstanceSlot<AdManager> instance;

  bool isRewardedAdShowed = false;
  std::string adUnitId; // a deployment setting
  int retryAttempt = 0;

  void Awake() override;
  void Start() override; // service start-up
  void OnDestroy() override;

  void ShowRewardedAd();
  // Whether a show asked for now would find an advertisement to show.
  bool IsRewardedAdReady();
  void LoadRewardedAd();
  void InitializeRewardedAds();

  // ---- the ad-mediation service's events ----
  void OnSdkInitializedEvent(const services::SdkConfiguration& configuration);
  void OnRewardedAdLoadedEvent(const std::string& adUnitId, const services::AdInfo& adInfo);
  void OnRewardedAdLoadFailedEvent(const std::string& adUnitId, const services::AdError& error);
  void OnRewardedAdDisplayedEvent(const std::string& adUnitId, const services::AdInfo& adInfo);
  void OnRewardedAdClickedEvent(const std::string& adUnitId, const services::AdInfo& adInfo);
  void OnRewardedAdRevenuePaidEvent(const std::string& adUnitId, const services::AdInfo& adInfo);
  void OnRewardedAdHiddenEvent(const std::string& adUnitId, const services::AdInfo& adInfo);
  void OnRewardedAdFailedToDisplayEvent(const std::string& adUnitId,
                                        const services::AdError& error);
  void OnRewardedAdReceivedRewardEvent(const std::string& adUnitId,
                                       const services::AdReward& reward);
  void OnAdRevenuePaidEvent(const std::string& adUnitId, const services::AdInfo& adInfo);

  // Seconds before a failed load is asked for again: 2, 4, 8, 16, 32, then 64.
  static double RetryDelaySeconds(int retryAttempt);

private:
  bool IsTheLiveManager() const { return instance.get() == this; }
  // Runs the completions of `routes` (the routing flags that asked for the ad now closed) in
  // their fixed order; any other flag set meanwhile found no ad and is dropped.
  void RouteRewards(unsigned routes);
  // No ad for the request: the player is told, and the flags that asked for one are dropped
  // (all but those of an ad still on screen), so nothing is granted later without its ad.
  void NoVideoAvailable();
  [[nodiscard]] engine::Sequence RetryLoadAfter(double seconds);

  std::vector<services::Subscription> sdkSubscriptions_;
  std::vector<services::Subscription> rewardedSubscriptions_;
  engine::SequenceHandle retryRoutine_;
  // The routing flags set when the ad on screen was shown; only they complete at its close.
  unsigned routesOfShownAd_ = 0;
  bool adOnScreen_ = false;
};

} // namespace game

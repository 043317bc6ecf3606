#pragma once
// The rewarded-advertisement manager: starts the services, keeps one rewarded advertisement
// loaded, shows it when a feature asks (AdRequest), and at its close completes that request
// and no other.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "game/ads/ad_request.hpp"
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

  // Shows the loaded advertisement for `request`, or tells the player there is none and ends
  // the request as unavailable (also while another advertisement is on screen).
  void ShowRewardedAd(AdRequest request = {});
  // Whether an advertisement shown for a request is on screen now.
  bool IsShowingForARequest() const { return adOnScreen_; }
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
  // No ad for `request`: the player is told, then the request ends as unavailable.
  void NoVideoAvailable(AdRequest request);
  [[nodiscard]] engine::Sequence RetryLoadAfter(double seconds);

  std::vector<services::Subscription> sdkSubscriptions_;
  std::vector<services::Subscription> rewardedSubscriptions_;
  engine::SequenceHandle retryRoutine_;
  // The request the advertisement on screen was shown for: only it completes at the close.
  AdRequest shown_;
  bool adOnScreen_ = false;
};

namespace ads {
// Tells the player that no advertisement came ("No video available right now") and runs
// `then` once the notice is read (at once without a game-play scene, or when another notice
// already shows).
void TellNoAdThen(engine::Engine& engine, std::function<void()> then);
// Asks the live rewarded-ad manager to show an advertisement for `request`. Without one (a
// scene built without the services) it says so in a warning that names `who`, and the request
// ends unanswered.
void RequestRewarded(engine::Engine& engine, std::string_view who, AdRequest request);
} // namespace ads

} // namespace game

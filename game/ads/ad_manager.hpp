#pragma once
// The rewarded-advertisement manager: starts the services, keeps one rewarded advertisement
// loaded, shows it when a feature asks, and at every close hands the reward to whichever
// features set their routing flag.
#include <string>

#include "engine/core/component.hpp"

namespace game {

class AdManager : public engine::Component {
public:
  static engine::InstanceSlot<AdManager> instance;

  bool isRewardedAdShowed = false;
  std::string adUnitId; // a deployment setting
  int retryAttempt = 0;

  void Awake() override;
  void Start() override; // service start-up

  void ShowRewardedAd();
  void LoadRewardedAd();
  void InitializeRewardedAds();
};

} // namespace game

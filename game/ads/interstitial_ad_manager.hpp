#pragma once
// The interstitial manager: one interstitial kept loaded, shown between levels; its close
// moves the game on through the controller's two interstitial flags.
#include <string>

#include "engine/core/component.hpp"

namespace game {

class InterstitialAdManager : public engine::Component {
public:
  static engine::InstanceSlot<InterstitialAdManager> instance;

  std::string adUnitId; // a deployment setting
  int retryAttempt = 0;

  void Awake() override;

  void ShowInterstitialAd();
  void LoadInterstitial();
  void InitializeInterstitialAds();
};

} // namespace game

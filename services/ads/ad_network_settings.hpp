#pragma once
// How our local ad network behaves: how long a load takes, how often it fills, which
// operations fail on purpose, and whether shown ads close by themselves (unattended runs).
#include <cstdint>

namespace services {

struct AdNetworkSettings {
  double initializeSeconds = 0.1;  // real time until the SDK reports it is initialised
  double loadLatencySeconds = 1.5; // real time from a load request to its outcome
  double fillRate = 1.0;           // chance that a load finds an ad, 0..1
  bool failLoads = false;          // every load fails
  bool failDisplays = false;       // every show fails to display
  bool testMode = false;           // a shown ad closes by itself when its count-down ends
  uint64_t seed = 1;               // of the fill draws, so a run is repeatable

  double rewardedCountdownSeconds = 5.0;
  double interstitialCountdownSeconds = 3.0;
  double rewardedRevenue = 0.0152; // US dollars per impression
  double interstitialRevenue = 0.0074;
};

} // namespace services

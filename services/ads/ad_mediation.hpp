#pragma once
// The ad-mediation service as the game uses it: start-up with an SDK key and a user id, and one
// rewarded and one interstitial ad unit, each loaded, tested for readiness and shown by its ad
// unit id. What happens is reported through events, always on the main thread and in a later
// frame than the call that caused it. Nothing reaches the service before the player's consent.
#include <cstddef>
#include <string>
#include <string_view>

#include "services/ads/sdk_event.hpp"

namespace services {

enum class AdFormat { Rewarded, Interstitial };

// The format's label in ad descriptions: "REWARDED", "INTER".
std::string_view ToString(AdFormat format);

// What the service tells about one advertisement.
struct AdInfo {
  std::string adUnitIdentifier;
  std::string adFormat; // ToString(AdFormat)
  std::string networkName;
  std::string placement; // empty: the game shows with no placement
  double revenue = 0.0;  // in US dollars, for this impression
};

enum class AdErrorCode {
  NoFill,
  LoadFailed,
  DisplayFailed,
  AdNotReady,
  FullscreenAdAlreadyShowing,
  InvalidAdUnit,
  NotInitialized,
};

// The code's own name ("NoFill", "AdNotReady", ...).
std::string_view ToString(AdErrorCode code);

struct AdError {
  AdErrorCode code = AdErrorCode::LoadFailed;
  std::string message;
};

struct AdReward {
  std::string label;
  int amount = 0;
};

// Passed with the initialised event; the game does not read it.
struct SdkConfiguration {
  bool isSuccessfullyInitialized = true;
};

// Subscribers take the ad unit id and the description of the ad, the error or the reward.
using AdInfoEvent = SdkEvent<const std::string&, const AdInfo&>;
using AdErrorEvent = SdkEvent<const std::string&, const AdError&>;
using AdRewardEvent = SdkEvent<const std::string&, const AdReward&>;

struct FullScreenAdEvents {
  AdInfoEvent onAdLoaded;
  AdErrorEvent onAdLoadFailed;
  AdInfoEvent onAdDisplayed;
  AdInfoEvent onAdClicked;
  AdInfoEvent onAdRevenuePaid;
  AdInfoEvent onAdHidden;
  AdErrorEvent onAdDisplayFailed;
};

struct RewardedAdEvents : FullScreenAdEvents {
  AdRewardEvent onAdReceivedReward;
};

class AdMediation {
public:
  virtual ~AdMediation() = default;

  virtual void SetHasUserConsent(bool hasConsent) = 0;

  // ---- start-up ----
  virtual void SetSdkKey(std::string_view sdkKey) = 0;
  virtual void SetUserId(std::string_view userId) = 0;
  virtual void InitializeSdk() = 0; // no list of ad units
  SdkEvent<const SdkConfiguration&> onSdkInitialized;

  // ---- rewarded ----
  virtual void LoadRewardedAd(std::string_view adUnitId) = 0;
  virtual bool IsRewardedAdReady(std::string_view adUnitId) = 0;
  virtual void ShowRewardedAd(std::string_view adUnitId) = 0; // no placement, no custom data
  RewardedAdEvents rewarded;

  // ---- interstitial ----
  virtual void LoadInterstitial(std::string_view adUnitId) = 0;
  virtual bool IsInterstitialReady(std::string_view adUnitId) = 0;
  virtual void ShowInterstitial(std::string_view adUnitId) = 0; // no placement, no custom data
  FullScreenAdEvents interstitial;
};

// The shapes the service accepts: an SDK key of 86 letters, digits and underscores, and ad
// unit ids of 16 hexadecimal digits.
inline constexpr std::size_t kSdkKeyLength = 86;
inline constexpr std::size_t kAdUnitIdLength = 16;
bool IsValidSdkKey(std::string_view key);
bool IsValidAdUnitId(std::string_view adUnitId);

} // namespace services

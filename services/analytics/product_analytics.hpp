#pragma once

#include <string_view>

namespace services {

enum class ProgressionStatus { Undefined, Start, Complete, Fail };

enum class AdAction { Undefined, Clicked, Show, FailedShow, RewardReceived, Request, Loaded };

enum class AdType { Undefined, Video, RewardedVideo, Playable, Interstitial, OfferWall, Banner };

// The enumerator's own name ("Start", "FailedShow", "RewardedVideo", ...).
std::string_view ToString(ProgressionStatus status);
std::string_view ToString(AdAction action);
std::string_view ToString(AdType type);

// The product-analytics SDK as the game uses it: progression, design and advertisement events.
// Nothing is sent before the player's consent is given.
class ProductAnalytics {
public:
  virtual ~ProductAnalytics() = default;

  virtual void SetHasUserConsent(bool hasConsent) = 0;
  virtual void Initialize() = 0;
  virtual void NewProgressionEvent(ProgressionStatus status, std::string_view p1,
                                   std::string_view p2, std::string_view p3, int score) = 0;
  virtual void NewDesignEvent(std::string_view eventId) = 0;
  virtual void NewDesignEvent(std::string_view eventId, float value) = 0;
  virtual void NewAdEvent(AdAction action, AdType type, std::string_view sdkName,
                          std::string_view placement) = 0;
};

} // namespace services

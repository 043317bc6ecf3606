/*
 * Maps enumerators to their names through one switch per type. The returned views point at string
 * literals, so they stay valid for the whole run. The switches have no default label, which lets
 * compilers that check enum switches warn when a new enumerator has no case.
 */
#include "services/analytics/product_analytics.hpp"

namespace services {

// The enumerators run from 0 to 3, so a cast 4 matches no case and reaches the return after the
// switch.
std::string_view ToString(ProgressionStatus status) {
  switch (status) {
  case ProgressionStatus::Undefined:
    return "Undefined";
  case ProgressionStatus::Start:
    return "Start";
  case ProgressionStatus::Complete:
    return "Complete";
  case ProgressionStatus::Fail:
    return "Fail";
  }
  return "Invalid"; // a value cast from outside the enumeration
}

std::string_view ToString(AdAction action) {
  switch (action) {
  case AdAction::Undefined:
    return "Undefined";
  case AdAction::Clicked:
    return "Clicked";
  case AdAction::Show:
    return "Show";
  case AdAction::FailedShow:
    return "FailedShow";
  case AdAction::RewardReceived:
    return "RewardReceived";
  case AdAction::Request:
    return "Request";
  case AdAction::Loaded:
    return "Loaded";
  }
  return "Invalid"; // a value cast from outside the enumeration
}

std::string_view ToString(AdType type) {
  switch (type) {
  case AdType::Undefined:
    return "Undefined";
  case AdType::Video:
    return "Video";
  case AdType::RewardedVideo:
    return "RewardedVideo";
  case AdType::Playable:
    return "Playable";
  case AdType::Interstitial:
    return "Interstitial";
  case AdType::OfferWall:
    return "OfferWall";
  case AdType::Banner:
    return "Banner";
  }
  return "Invalid"; // a value cast from outside the enumeration
}

} // namespace services

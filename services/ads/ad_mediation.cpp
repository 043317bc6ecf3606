/*
 * Turns ad formats and error codes into fixed text, and checks SDK keys and ad unit ids by exact
 * length and permitted characters. A passed check covers the shape only, not whether the value is
 * known to anyone.
 */
#include "services/ads/ad_mediation.hpp"

#include <algorithm>

namespace services {

std::string_view ToString(AdFormat format) {
  switch (format) {
  case AdFormat::Rewarded:
    return "REWARDED";
  case AdFormat::Interstitial:
    return "INTER";
  }
  return "UNKNOWN";
}

std::string_view ToString(AdErrorCode code) {
  switch (code) {
  case AdErrorCode::NoFill:
    return "NoFill";
  case AdErrorCode::LoadFailed:
    return "LoadFailed";
  case AdErrorCode::DisplayFailed:
    return "DisplayFailed";
  case AdErrorCode::AdNotReady:
    return "AdNotReady";
  case AdErrorCode::FullscreenAdAlreadyShowing:
    return "FullscreenAdAlreadyShowing";
  case AdErrorCode::InvalidAdUnit:
    return "InvalidAdUnit";
  case AdErrorCode::NotInitialized:
    return "NotInitialized";
  }
  return "Unknown";
}

bool IsValidSdkKey(std::string_view key) {
  // Plain comparisons ignore the locale and accept a negative char, which std::isalnum must not be
  // given.
  const auto allowed = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  };
  return key.size() == kSdkKeyLength && std::all_of(key.begin(), key.end(), allowed);
}

bool IsValidAdUnitId(std::string_view adUnitId) {
  const auto hex = [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
  };
  // The length test also turns away an empty id, for which all_of alone would be true.
  return adUnitId.size() == kAdUnitIdLength && std::all_of(adUnitId.begin(), adUnitId.end(), hex);
}

} // namespace services

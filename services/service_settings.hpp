#pragma once
// The deployment settings of the outside services, and where they come from.
//
// Defaults, then the settings file, then the environment, each overriding the one before:
//
//   TAVLON_SETTINGS                     the settings file; without it <data folder>/services.json
//                                       is read when it exists
//   TAVLON_ADS_SDK_KEY                  86 letters, digits or underscores
//   TAVLON_ADS_REWARDED_AD_UNIT_ID      16 hexadecimal digits
//   TAVLON_ADS_INTERSTITIAL_AD_UNIT_ID  16 hexadecimal digits
//   TAVLON_ADS_LOAD_LATENCY             seconds of real time, 0 to 600
//   TAVLON_ADS_FILL_RATE                0 to 1
//   TAVLON_ADS_FAIL                     none, load, display or load,display
//   TAVLON_ADS_TEST_MODE                on or off: shown ads close by themselves
//   TAVLON_ADS_SEED                     a whole number, for the fill draws
//   TAVLON_EVENT_LOG                    an absolute path, or "memory" to keep events in memory
//
// The settings file is JSON with the same entries:
//
//   {"ads": {"sdkKey": "...", "rewardedAdUnitId": "...", "interstitialAdUnitId": "...",
//            "loadLatencySeconds": 1.5, "fillRate": 1.0, "failLoads": false,
//            "failDisplays": false, "testMode": false, "seed": 1},
//    "eventLog": "/home/me/.local/share/tavlon/events.jsonl"}
//
// The SDK key and the ad unit ids are secrets of the deployment: error messages say what is
// wrong with them, never what they are.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/environment_variable.hpp"
#include "services/ads/ad_network_settings.hpp"
#include "services/analytics/event_log.hpp"

namespace services {

// Placeholders of the right shape, for builds that were given no deployment settings.
extern const std::string_view kPlaceholderSdkKey;
extern const std::string_view kPlaceholderRewardedAdUnitId;
extern const std::string_view kPlaceholderInterstitialAdUnitId;

struct ServiceSettings {
  std::string sdkKey{kPlaceholderSdkKey};
  std::string rewardedAdUnitId{kPlaceholderRewardedAdUnitId};
  std::string interstitialAdUnitId{kPlaceholderInterstitialAdUnitId};

  // Where analytics events go: the event log file (the default one under the user's data
  // folder when empty), or memory only (tests).
  bool eventsInMemoryOnly = false;
  std::filesystem::path eventLogPath;

  AdNetworkSettings adNetwork;
};

struct LoadedServiceSettings {
  ServiceSettings settings;
  std::optional<std::filesystem::path> file; // the settings file that was read, if any
  // One line per bad entry, naming its source and what was expected; the entry keeps its
  // default. The app should not start the services while this is not empty.
  std::vector<std::string> errors;
};

LoadedServiceSettings LoadServiceSettings(); // from the process environment
LoadedServiceSettings LoadServiceSettings(const EnvironmentLookup& environment);

// Applies one settings file's JSON text to `settings`; bad entries are added to `errors`
// prefixed with `source`.
void ApplySettingsFile(std::string_view text, std::string_view source, ServiceSettings& settings,
                       std::vector<std::string>& errors);

// The variables LoadServiceSettings reads, in the order they apply: the settings file first.
std::vector<engine::EnvironmentVariable> ServiceEnvironment();

// <data folder>/services.json, next to the default event log; nullopt without a data folder.
std::optional<std::filesystem::path>
DefaultServiceSettingsPath(const EnvironmentLookup& environment);

// The event log the settings name: their path, else the default one; nullopt when events stay
// in memory or there is no data folder.
std::optional<std::filesystem::path> EventLogPathOf(const ServiceSettings& settings,
                                                    const EnvironmentLookup& environment);

EnvironmentLookup ProcessEnvironment();

} // namespace services

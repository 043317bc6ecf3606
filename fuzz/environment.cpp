// The TAVLON_* environment: any values of the variables the game reads (the input cut at each
// NUL, the first byte of a piece picking the variable) give settings or errors; no error shows
// the SDK key or an ad unit id it was given, and no message holds a control character.
#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/log/log.hpp"
#include "engine/net/reachability.hpp"
#include "fuzz/support/printable.hpp"
#include "fuzz/support/same_shape.hpp"
#include "game/scenes/scene_registry.hpp"
#include "services/service_settings.hpp"

namespace {

constexpr const char* kNames[] = {
    "TAVLON_ADS_SDK_KEY",
    "TAVLON_ADS_REWARDED_AD_UNIT_ID",
    "TAVLON_ADS_INTERSTITIAL_AD_UNIT_ID",
    "TAVLON_ADS_LOAD_LATENCY",
    "TAVLON_ADS_FILL_RATE",
    "TAVLON_ADS_FAIL",
    "TAVLON_ADS_TEST_MODE",
    "TAVLON_ADS_SEED",
    "TAVLON_EVENT_LOG",
    "TAVLON_SETTINGS",
    "TAVLON_NETWORK",
    "TAVLON_SITE_HOST",
};

bool IsSecret(const std::string& name) {
  return name == "TAVLON_ADS_SDK_KEY" || name == "TAVLON_ADS_REWARDED_AD_UNIT_ID" ||
         name == "TAVLON_ADS_INTERSTITIAL_AD_UNIT_ID";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> lines;
  fuzz_support::SplitAtNul(std::string_view(reinterpret_cast<const char*>(data), size), lines);
  // Each piece is a variable: its first byte picks the name, the rest is the value.
  std::map<std::string, std::string> vars;
  for (const std::string& line : lines) {
    if (line.empty())
      continue;
    const std::string name = kNames[static_cast<unsigned char>(line[0]) % std::size(kNames)];
    if (name == "TAVLON_SETTINGS")
      continue; // a file to read: the service_settings target fuzzes files
    vars[name] = line.substr(1);
  }
  const auto errorsOf = [](const std::map<std::string, std::string>& values) {
    const services::EnvironmentLookup env =
        [&values](const char* name) -> std::optional<std::string> {
      const auto it = values.find(name);
      if (it == values.end())
        return std::nullopt;
      return it->second;
    };
    return services::LoadServiceSettings(env).errors;
  };
  const std::vector<std::string> errors = errorsOf(vars);
  for (const std::string& error : errors)
    fuzz_support::AbortUnlessPrintable(error);
  // The same environment with each secret changed to another of the same shape must give the
  // very same errors: an error that shows a secret (or any part of it) would differ.
  std::map<std::string, std::string> changed = vars;
  for (auto& [name, value] : changed)
    if (IsSecret(name))
      value = fuzz_support::SameShape(value);
  if (errorsOf(changed) != errors)
    std::abort(); // an error shows a secret
  static engine::Log log(16);
  log.SetEchoToStderr(false);
  log.Clear();
  const auto network = vars.find(game::kNetworkVariable.name);
  engine::NetworkStatus status(log, game::kNetworkVariable.name,
                               network == vars.end() ? nullptr : network->second.c_str(),
                               [] { return engine::NetworkReachability::NotReachable; });
  (void)status.Current();
  const auto host = vars.find("TAVLON_SITE_HOST");
  if (host != vars.end() && host->second.find('\0') == std::string::npos) {
    const std::string resolved = game::ResolveSiteHost(host->second.c_str(), "fuzz", log);
    if (game::SiteHostProblem(resolved))
      std::abort(); // resolved to a host that is not sound
  }
  for (const std::string& line : log.Lines())
    fuzz_support::AbortUnlessPrintable(line); // outside text in it is quoted, even raw
  return 0;
}

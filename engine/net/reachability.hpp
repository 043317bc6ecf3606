#pragma once
// Whether the device can reach the internet, as the game asks before it requests an
// advertisement. The answer is the system's, unless a setting forces it: an environment
// variable the app names set to on or off at start, or `Force` at run time (tests, the
// headless bot).
#include <functional>
#include <optional>
#include <string_view>

namespace engine {

class Log;

enum class NetworkReachability {
  NotReachable,
  ReachableViaCarrierDataNetwork,
  ReachableViaLocalAreaNetwork,
};

// The system's answer: on Linux, reachable via the local network when any interface that is
// up and running, and not the loopback, has an IPv4 or IPv6 address; in the browser,
// navigator.onLine.
NetworkReachability ProbeNetworkInterfaces();

class NetworkStatus {
public:
  using Probe = std::function<NetworkReachability()>;

  // Takes the forced mode from the environment variable `switchName` (nullptr: none, the
  // system is always asked); any value but "on" or "off" is logged as invalid and ignored.
  NetworkStatus(Log& log, const char* switchName);
  // The same with the setting's value given (nullptr: not set) and the system replaced.
  NetworkStatus(Log& log, std::string_view switchName, const char* setting, Probe probe);

  NetworkReachability Current() const;
  // true: always reachable, false: never, nullopt: ask the system again.
  void Force(std::optional<bool> reachable) { forced_ = reachable; }
  std::optional<bool> Forced() const { return forced_; }

private:
  Probe probe_;
  std::optional<bool> forced_;
};

} // namespace engine

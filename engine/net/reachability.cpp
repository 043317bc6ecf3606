/*
 * Tells whether the device seems connected, from a fixed override or by asking the system. The
 * constructor settles the override once, and Current() returns it or else runs the probe anew on
 * each call. The built-in probe only looks at the browser's online flag or the local network
 * interfaces and contacts no host, so a positive answer does not prove that a server can be
 * reached.
 */
#include "engine/net/reachability.hpp"

#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/log/log.hpp"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>
#endif

namespace engine {

NetworkReachability ProbeNetworkInterfaces() {
#ifdef __EMSCRIPTEN__
  // clang-format off
  const int online = EM_ASM_INT({
    return (typeof navigator === 'undefined' || navigator.onLine) ? 1 : 0;
  });
  // clang-format on
  return online ? NetworkReachability::ReachableViaLocalAreaNetwork
                : NetworkReachability::NotReachable;
#else
  ifaddrs* interfaces = nullptr;
  if (::getifaddrs(&interfaces) != 0)
    return NetworkReachability::NotReachable;
  bool connected = false;
  for (const ifaddrs* i = interfaces; i && !connected; i = i->ifa_next) {
    const unsigned flags = i->ifa_flags;
    // Loopback is left out because it is up even on a machine with no network.
    const bool usable = (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
    // ifa_addr may be null, and entries of other address families do not count as a connection.
    const bool addressed =
        i->ifa_addr && (i->ifa_addr->sa_family == AF_INET || i->ifa_addr->sa_family == AF_INET6);
    connected = usable && addressed;
  }
  ::freeifaddrs(interfaces);
  return connected ? NetworkReachability::ReachableViaLocalAreaNetwork
                   : NetworkReachability::NotReachable;
#endif
}

// A null name reads no environment variable, so the probe decides.
NetworkStatus::NetworkStatus(Log& log, const char* switchName)
    : NetworkStatus(log, switchName != nullptr ? switchName : "",
                    switchName != nullptr ? std::getenv(switchName) : nullptr,
                    ProbeNetworkInterfaces) {}

NetworkStatus::NetworkStatus(Log& log, std::string_view switchName, const char* setting,
                             Probe probe)
    : probe_(std::move(probe)) {
  const std::string_view value = setting ? setting : "";
  if (value == "on") {
    forced_ = true;
  } else if (value == "off") {
    forced_ = false;
  } else if (!value.empty()) {
    // The match is exact, so "On" or "1" ends up here, while an empty value is treated like an
    // unset one.
    log.Warning("network: " + std::string(switchName) + "=" + QuotedForLog(value) +
                " is not \"on\" or \"off\"; ignoring it and asking the system");
  }
}

NetworkReachability NetworkStatus::Current() const {
  // Tests whether an override exists, not its value: "off" enters here too and yields
  // NotReachable.
  if (forced_) {
    return *forced_ ? NetworkReachability::ReachableViaLocalAreaNetwork
                    : NetworkReachability::NotReachable;
  }
  return probe_ ? probe_() : NetworkReachability::NotReachable;
}

} // namespace engine

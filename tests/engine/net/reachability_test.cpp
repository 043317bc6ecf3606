/*
 * Checks where NetworkStatus gets its answer: a value forced by the setting text or by Force comes
 * first, and without one the probe callback is asked on each call of Current. The fixture supplies
 * that callback and counts its calls, so a test can tell a forced answer from a probed one.
 */
#include "engine/net/reachability.hpp"

#include <gtest/gtest.h>

#include "engine/log/log.hpp"

namespace engine {
namespace {

// The callback captures this fixture, so a status must not be used after its fixture is gone.
// Changing `system` changes what the next probe returns.
struct Fixture {
  Fixture() { log.SetEchoToStderr(false); }
  NetworkStatus Status(const char* setting) {
    return NetworkStatus(log, "NET_SWITCH", setting, [this] {
      ++probes;
      return system;
    });
  }
  Log log;
  NetworkReachability system = NetworkReachability::ReachableViaLocalAreaNetwork;
  int probes = 0;
};

TEST(NetworkStatus, AsksTheSystemEachTimeWhenNotForced) {
  Fixture f;
  const NetworkStatus status = f.Status(nullptr);
  EXPECT_EQ(status.Current(), NetworkReachability::ReachableViaLocalAreaNetwork);
  f.system = NetworkReachability::NotReachable;
  EXPECT_EQ(status.Current(), NetworkReachability::NotReachable);
  EXPECT_EQ(f.probes, 2);
  EXPECT_EQ(status.Forced(), std::nullopt);
}

TEST(NetworkStatus, TheSettingForcesTheAnswer) {
  struct Case {
    const char* setting;
    NetworkReachability expected;
  };
  const Case cases[] = {
      {"on", NetworkReachability::ReachableViaLocalAreaNetwork},
      {"off", NetworkReachability::NotReachable},
  };
  for (const Case& c : cases) {
    Fixture f;
    // The system is set to the opposite of the expected answer, so a setting that was ignored
    // could not pass by luck.
    f.system = c.expected == NetworkReachability::NotReachable
                   ? NetworkReachability::ReachableViaLocalAreaNetwork
                   : NetworkReachability::NotReachable;
    EXPECT_EQ(f.Status(c.setting).Current(), c.expected) << c.setting;
    EXPECT_EQ(f.probes, 0);
    EXPECT_TRUE(f.log.Lines().empty());
  }
}

TEST(NetworkStatus, AnInvalidSettingIsLoggedOnceAndIgnored) {
  // "ON" and "off\n" show that the match is exact: case counts and whitespace is not trimmed.
  for (const char* setting : {"yes", "ON", "1", "off\n"}) {
    Fixture f;
    f.system = NetworkReachability::NotReachable;
    const NetworkStatus status = f.Status(setting);
    EXPECT_EQ(status.Current(), NetworkReachability::NotReachable);
    EXPECT_EQ(status.Current(), NetworkReachability::NotReachable);
    ASSERT_EQ(f.log.Lines().size(), 1u) << setting;
    EXPECT_EQ(f.log.Lines()[0], "network: NET_SWITCH=" + QuotedForLog(setting) +
                                    " is not \"on\" or \"off\"; ignoring it and asking the system");
  }
}

TEST(NetworkStatus, AnEmptySettingCountsAsUnset) {
  Fixture f;
  EXPECT_EQ(f.Status("").Forced(), std::nullopt);
  EXPECT_TRUE(f.log.Lines().empty());
}

TEST(NetworkStatus, ForceOverridesAndNulloptReturnsToTheSystem) {
  Fixture f;
  NetworkStatus status = f.Status("on");
  status.Force(false);
  EXPECT_EQ(status.Current(), NetworkReachability::NotReachable);
  status.Force(true);
  f.system = NetworkReachability::NotReachable;
  EXPECT_EQ(status.Current(), NetworkReachability::ReachableViaLocalAreaNetwork);
  // Clearing the force does not bring back the "on" from the setting: that would give the local
  // network here, not the system's NotReachable.
  status.Force(std::nullopt);
  EXPECT_EQ(status.Current(), NetworkReachability::NotReachable);
  EXPECT_EQ(f.probes, 1);
}

} // namespace
} // namespace engine

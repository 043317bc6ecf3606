/*
 * Checks that an event keeps the listeners bound by the scene apart from those added at run time,
 * and that listeners may change the event while it is being invoked.
 */
#include "engine/core/event.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(Event, RemoveAllListenersKeepsTheOnesBoundByTheScene) {
  engine::Event<> onClick;
  std::vector<std::string> calls;
  onClick.AddPersistentListener([&] { calls.push_back("scene"); });
  onClick.AddListener([&] { calls.push_back("first opening"); });
  onClick.Invoke();
  // Drops only "first opening"; the scene's listener runs again in the second Invoke.
  onClick.RemoveAllListeners();
  onClick.AddListener([&] { calls.push_back("second opening"); });
  onClick.Invoke();
  EXPECT_EQ(calls, (std::vector<std::string>{"scene", "first opening", "scene", "second opening"}));
  EXPECT_EQ(onClick.persistentCount(), 1u);
  EXPECT_EQ(onClick.runtimeCount(), 1u);
}

TEST(Event, ArgumentsReachEveryListener) {
  engine::Event<float> changed;
  float a = 0, b = 0;
  changed.AddPersistentListener([&](float v) { a = v; });
  changed.AddListener([&](float v) { b = v; });
  changed.Invoke(0.25f);
  EXPECT_EQ(a, 0.25f);
  EXPECT_EQ(b, 0.25f);
}

TEST(Event, ListenerThatRewiresTheEventRunsTheOldListenersOnly) {
  // A pop-up reopened from its own button clears and re-adds the run-time listeners.
  engine::Event<> onClick;
  int oldRuns = 0;
  int newRuns = 0;
  int sceneRuns = 0;
  onClick.AddListener([&] {
    ++oldRuns;
    // This removes the listener that is running, which still uses its captured references below,
    // so Invoke has to keep it alive until it returns.
    onClick.RemoveAllListeners();
    for (int i = 0; i < 20; ++i) // enough to move the listeners' storage
      onClick.AddListener([&] { ++newRuns; });
  });
  onClick.AddPersistentListener([&] {
    ++sceneRuns;
    for (int i = 0; i < 20; ++i)
      onClick.AddPersistentListener([] {});
  });
  onClick.Invoke();
  EXPECT_EQ(sceneRuns, 1);
  EXPECT_EQ(oldRuns, 1);
  EXPECT_EQ(newRuns, 0);
  onClick.Invoke();
  // The old listener is gone, and the 20 added during the first Invoke now run once each.
  EXPECT_EQ(newRuns, 20);
}

} // namespace

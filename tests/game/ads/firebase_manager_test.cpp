/*
 * Runs the manager inside small AdsGame games and reads the outcome from its app pointer, the log
 * and the recorded events. The first step starts the dependency check, whose continuation comes on
 * a worker thread, so the tests wait for it in real time or by destroying the measurement service
 * that joins the worker. Two of the tests depend on a second thread and skip where the build has
 * none.
 */
#include "game/ads/firebase_manager.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/log/log.hpp"
#include "services/analytics/local_app_measurement.hpp"
#include "tests/game/ads/ads_fixture.hpp"

namespace {

using ads_test::AdsGame;
using namespace std::chrono_literals;

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kHasThreads = false;
#else
constexpr bool kHasThreads = true;
#endif

// Waits in real time, without stepping the engine, for `done`.
bool WaitFor(const std::function<bool()>& done) {
  // Gives up after 400 sleeps of 5 ms, about two seconds.
  for (int i = 0; i < 400 && !done(); ++i)
    std::this_thread::sleep_for(5ms);
  // Asked once more, so that a condition met during the last sleep still counts.
  return done();
}

TEST(FirebaseManager, TheDependencyCheckContinuesOnAnotherThreadAndKeepsTheApp) {
  if (!kHasThreads)
    GTEST_SKIP() << "no threads in this build";
  // Atomic because the check writes it on the worker while the test reads it here.
  std::atomic<std::thread::id> checkThread{};
  AdsGame g({.loadScene = false, .dependencyCheck = [&] {
               checkThread = std::this_thread::get_id();
               return services::DependencyStatus::Available;
             }});
  g.h().Step(); // Start: the check begins and the frame ends
  game::FirebaseManager& firebase = *game::FirebaseManager::Instance;
  ASSERT_TRUE(WaitFor([&] { return firebase.app.load() != nullptr; }))
      << "the continuation ran without another frame";
  EXPECT_NE(checkThread.load(), std::this_thread::get_id());
  EXPECT_EQ(firebase.app.load(), g.host->measurement->DefaultApp());
}

TEST(FirebaseManager, AFailedCheckWritesTheErrorLineAndKeepsNoApp) {
  AdsGame g({.loadScene = false,
             .dependencyCheck =
                 services::CheckReporting(services::DependencyStatus::UnavailableMissing)});
  g.h().Step();
  const std::string line = "Could not resolve all Firebase dependencies: UnavailableMissing";
  // Waiting for the error line first makes the null app below the result of a finished check and
  // not of one still running.
  ASSERT_TRUE(WaitFor([&] { return g.h().log().Count(line) == 1; }));
  EXPECT_EQ(game::FirebaseManager::Instance->app.load(), nullptr);
  game::FirebaseManager::Instance->FirebaseStartLevelCall(2);
  const auto events = g.Events();
  ASSERT_FALSE(events.empty()) << "events are still sent after a failed check";
  EXPECT_EQ(std::get<services::MeasurementEvent>(events.back()).name, "Level_2_Started");
}

TEST(FirebaseManager, AManagerGoneBeforeTheContinuationIsLeftAlone) {
  // With a single thread the wait inside the check would block for ever, as nothing else could set
  // the flag.
  if (!kHasThreads)
    GTEST_SKIP() << "no threads in this build";
  // These locals stand before the game, so they are destroyed after it and outlive the worker that
  // uses them.
  std::mutex mutex;
  std::condition_variable released;
  bool go = false;
  std::atomic<bool> checked{false};
  AdsGame g({.loadScene = false, .dependencyCheck = [&] {
               std::unique_lock lock(mutex);
               released.wait(lock, [&] { return go; });
               checked = true;
               return services::DependencyStatus::Available;
             }});
  g.h().Step();
  // The manager is gone before the check is released, so the continuation has to cope with an
  // empty Instance.
  g.engine().Destroy(*g.firebaseObj);
  g.h().Step();
  EXPECT_FALSE(game::FirebaseManager::Instance);
  {
    // Setting the flag under the mutex keeps the check from missing the wake-up between its test
    // of the flag and its sleep.
    std::lock_guard lock(mutex);
    go = true;
  }
  released.notify_all();
  g.host->measurement.reset(); // joins the worker: its continuation has run by now
  EXPECT_TRUE(checked.load());
}

TEST(FirebaseManager, LevelEventsAreNamedByTheLevelNumber) {
  AdsGame g({.loadScene = false});
  g.h().Step();
  game::FirebaseManager& firebase = *game::FirebaseManager::Instance;
  // Counted after the first step, which leaves the events of the start out of the comparison.
  const size_t from = g.EventCount();
  firebase.FirebaseStartLevelCall(1);
  firebase.FirebaseLevelCompleteCall(10);
  firebase.FirebaseLevelFailedCall(6);
  const std::vector<services::EventRecord> expected = {
      services::MeasurementEvent{"Level_1_Started", {}},
      services::MeasurementEvent{"Level_10_Completed", {}},
      services::MeasurementEvent{"Level_6_Failed", {}},
  };
  EXPECT_EQ(g.EventsFrom(from), expected);
}

} // namespace

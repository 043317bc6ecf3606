/*
 * Puts LocalAppMeasurement through its consent gate, its event delivery and its asynchronous
 * dependency check, using an in-memory sink, a captured log and checks supplied by the tests.
 * RunCheck turns the callback style into a blocking call and hands back what the continuation saw.
 * Consent must be set before an event or a check gets through, so tests that expect delivery call
 * SetHasUserConsent(true) first. Tests that depend on a separate worker skip when kHasThreads is
 * false.
 */
#include "services/analytics/local_app_measurement.hpp"

#include "services/analytics/in_memory_event_sink.hpp"
#include "test_support.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace services {
namespace {

using namespace std::chrono_literals;
using testing::CapturedLog;
using testing::kHasThreads;

// Values taken inside the continuation, so a test can compare them with its own thread and with a
// later DefaultApp() call. The app pointer owns nothing and is just compared.
struct CheckOutcome {
  std::thread::id thread;
  DependencyStatus status;
  const App* app;
};

// Runs a dependency check and waits for its continuation, which reads the default app the way
// the game's start-up does.
CheckOutcome RunCheck(LocalAppMeasurement& measurement) {
  // The continuation holds this local by reference, so the function has to stay here until the
  // value is set; get() below sees to that.
  std::promise<CheckOutcome> outcome;
  measurement.CheckAndFixDependenciesAsync([&](DependencyStatus status) {
    outcome.set_value({std::this_thread::get_id(), status, measurement.DefaultApp()});
  });
  // Taking the future after the call loses nothing: a value set earlier stays in the promise's
  // shared state, so a continuation that has already run is still seen.
  auto future = outcome.get_future();
  // An ASSERT cannot be used in a function that returns a value, so a timeout is recorded as a
  // failure and get() goes on waiting.
  EXPECT_EQ(future.wait_for(10s), std::future_status::ready) << "the continuation never ran";
  return future.get();
}

// The revenue sits at index 4, where the first test reads it back as a double, so reordering this
// list breaks that test.
std::vector<Parameter> ImpressionParams(double revenue) {
  return {{"ad_platform", "AppLovin"},
          {"ad_source", "LocalNetwork"},
          {"ad_unit_name", "0123456789abcdef"},
          {"ad_format", "REWARDED"},
          {"value", revenue},
          {"currency", "USD"}};
}

TEST(LocalAppMeasurement, LogsEventsWithTheirParamsInOrderAndTheRevenueUnchanged) {
  auto sink = std::make_shared<InMemoryEventSink>();
  LocalAppMeasurement measurement({sink});
  measurement.SetHasUserConsent(true);

  measurement.LogEvent("Level_3_Started");
  // Nine significant digits are more than a float keeps, so narrowing the revenue to float on its
  // way to the sink would fail the exact comparison below.
  const std::vector<Parameter> params = ImpressionParams(0.00123456789);
  measurement.LogEvent("ad_impression", params);

  const std::vector<EventRecord> expected = {MeasurementEvent{"Level_3_Started", {}},
                                             MeasurementEvent{"ad_impression", params}};
  const std::vector<EventRecord> records = sink->Records();
  EXPECT_EQ(records, expected);
  // Stops the test before records[1] is indexed in a list that may be shorter.
  ASSERT_EQ(records.size(), 2u);
  const auto& logged = std::get<MeasurementEvent>(records[1]);
  EXPECT_EQ(std::get<double>(logged.params[4].value), 0.00123456789);
}

TEST(LocalAppMeasurement, RefusesEveryCallBeforeConsentWithOneLinePerOperation) {
  auto sink = std::make_shared<InMemoryEventSink>();
  // Declared before the measurement because the sink keeps a pointer to it; locals are destroyed
  // in reverse order, so the log goes last.
  CapturedLog log;
  LocalAppMeasurement measurement({sink}, log.Sink());

  // Two rounds make four refused LogEvent calls under two event names, yet one line is expected.
  // The line is therefore counted by operation, not by call or event name.
  for (int i = 0; i < 2; ++i) {
    measurement.LogEvent("Level_1_Started");
    measurement.LogEvent("ad_impression", ImpressionParams(0.5));
    EXPECT_EQ(measurement.DefaultApp(), nullptr);
  }
  // A refused check still has to call its continuation, or this would wait in vain. The
  // continuation's own DefaultApp() call is the third refusal of that operation and adds no line.
  const CheckOutcome outcome = RunCheck(measurement);

  EXPECT_TRUE(sink->Records().empty());
  EXPECT_EQ(outcome.status, DependencyStatus::UnavailableDisabled);
  EXPECT_EQ(outcome.app, nullptr);
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                             "analytics: refused LogEvent before consent",
                             "analytics: refused DefaultApp before consent",
                             "analytics: refused CheckAndFixDependenciesAsync before consent",
                         }));
}

TEST(LocalAppMeasurement, SendsOnceConsentIsGiven) {
  auto sink = std::make_shared<InMemoryEventSink>();
  LocalAppMeasurement measurement({sink}, [](std::string_view) {});
  // A refused event is dropped, not held: giving consent on the next line does not bring it back,
  // so the sink ends up with the second event alone.
  measurement.LogEvent("Level_1_Started");
  measurement.SetHasUserConsent(true);
  measurement.LogEvent("Level_1_Completed");

  EXPECT_EQ(sink->Records(), (std::vector<EventRecord>{MeasurementEvent{"Level_1_Completed", {}}}));
}

TEST(LocalAppMeasurement, ContinuationRunsOnAWorkerThreadWithTheStatus) {
  if (!kHasThreads) {
    GTEST_SKIP() << "no threads in this build";
  }
  // With no check passed in, the built-in one is expected to report Available. Consent alone
  // creates no app, which is why DefaultApp() is still null before the check.
  LocalAppMeasurement measurement({});
  measurement.SetHasUserConsent(true);
  EXPECT_EQ(measurement.DefaultApp(), nullptr);

  const CheckOutcome outcome = RunCheck(measurement);

  EXPECT_NE(outcome.thread, std::this_thread::get_id());
  EXPECT_EQ(outcome.status, DependencyStatus::Available);
  // The app must exist before the continuation is called, since start-up code reads it from there.
  // The next line confirms that the same app stays in place afterwards.
  EXPECT_NE(outcome.app, nullptr);
  EXPECT_EQ(measurement.DefaultApp(), outcome.app);
}

TEST(LocalAppMeasurement, ReturnsBeforeTheCheckHasFinished) {
  if (!kHasThreads) {
    GTEST_SKIP() << "no threads in this build";
  }
  // This promise is a gate that holds the check open until the test lets go. The shared_future can
  // be copied, so the check carries its own handle to it.
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  // Declared before the measurement so that it is still alive when the measurement's destructor
  // waits for the continuation that writes to it.
  std::atomic<bool> continued = false;
  LocalAppMeasurement measurement({}, {}, [released] {
    released.wait();
    return DependencyStatus::Available;
  });
  measurement.SetHasUserConsent(true);

  measurement.CheckAndFixDependenciesAsync([&](DependencyStatus) { continued = true; });

  EXPECT_FALSE(continued); // the check is still blocked, so the call cannot have waited for it
  EXPECT_EQ(measurement.DefaultApp(), nullptr);
  // Has to be reached before the scope ends, because the destructor waits for the blocked check.
  // The tests above are EXPECTs for that reason: an ASSERT would return early and leave the gate
  // shut.
  release.set_value();
}

TEST(LocalAppMeasurement, ReportsTheStatusItWasSetUpWithAndKeepsNoApp) {
  for (DependencyStatus status :
       {DependencyStatus::UnavailableDisabled, DependencyStatus::UnavailableMissing,
        DependencyStatus::UnavailableUpdaterequired, DependencyStatus::UnavailableOther}) {
    // A new object for each status, so no app or status from the previous round can carry over.
    LocalAppMeasurement measurement({}, {}, CheckReporting(status));
    measurement.SetHasUserConsent(true);

    const CheckOutcome outcome = RunCheck(measurement);

    EXPECT_EQ(outcome.status, status) << ToString(status);
    EXPECT_EQ(outcome.app, nullptr) << ToString(status);
    EXPECT_EQ(measurement.DefaultApp(), nullptr) << ToString(status);
  }
}

TEST(LocalAppMeasurement, ACheckThatThrowsReportsUnavailableOther) {
  if (!testing::kCatchesExceptions) {
    GTEST_SKIP() << "exceptions are not caught in this build";
  }
  CapturedLog log;
  // The return type is spelled out because a body that just throws would be deduced as void.
  LocalAppMeasurement measurement({}, log.Sink(), []() -> DependencyStatus {
    throw std::runtime_error("no dependency service");
  });
  measurement.SetHasUserConsent(true);

  // The exception is turned into a status and the continuation still runs; the text from what()
  // ends up in the log line checked below.
  EXPECT_EQ(RunCheck(measurement).status, DependencyStatus::UnavailableOther);
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                             "analytics: dependency check failed: no dependency service"}));
}

TEST(LocalAppMeasurement, DestructionWaitsForTheCheckAndItsContinuation) {
  if (!kHasThreads) {
    GTEST_SKIP() << "no threads in this build";
  }
  // Lives outside the inner block, so it can still be read after the measurement has been
  // destroyed.
  std::atomic<bool> continued = false;
  {
    // The 50 ms pause makes it likely that destruction starts while the check is running. The 20
    // ms pause in the continuation then exposes a destructor that waits for the check but not for
    // what follows it.
    LocalAppMeasurement measurement({}, {}, [] {
      std::this_thread::sleep_for(50ms);
      return DependencyStatus::Available;
    });
    measurement.SetHasUserConsent(true);
    measurement.CheckAndFixDependenciesAsync([&](DependencyStatus) {
      std::this_thread::sleep_for(20ms);
      continued = true;
    });
  }
  EXPECT_TRUE(continued);
}

} // namespace
} // namespace services

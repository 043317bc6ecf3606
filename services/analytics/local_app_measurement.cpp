/*
 * Gates its calls on consent, then either fans an event out to the sinks or hands the dependency
 * check to a worker thread. The check's result goes into appAvailable before the continuation
 * runs, so a continuation that calls DefaultApp already sees it. The mutex guards appAvailable and
 * the list of workers; the sinks, the error sink and the check are const and are used without it.
 * Events do not wait for the check: LogEvent asks for consent alone.
 */
#include "services/analytics/local_app_measurement.hpp"

#include <algorithm>
#include <cassert>
#include <exception>
#include <string>
#include <system_error>
#include <utility>

namespace services {

DependencyCheck CheckReporting(DependencyStatus status) {
  return [status] { return status; };
}

// consent is built from the errors member, so errors must stay declared before it in the class.
LocalAppMeasurement::LocalAppMeasurement(std::vector<std::shared_ptr<EventSink>> eventSinks,
                                         ErrorSink errorSink, DependencyCheck dependencyCheck)
    : sinks(std::move(eventSinks)), errors(OrStderr(std::move(errorSink))),
      check(dependencyCheck ? std::move(dependencyCheck)
                            : CheckReporting(DependencyStatus::Available)),
      consent(this->errors) {
  assert(std::none_of(this->sinks.begin(), this->sinks.end(),
                      [](const auto& sink) { return !sink; }) &&
         "LocalAppMeasurement: pass only non-null sinks");
}

LocalAppMeasurement::~LocalAppMeasurement() {
  // A continuation may start another check, so keep joining until none is left.
  for (;;) {
    std::vector<std::thread> running;
    {
      // Taken out under the lock but joined outside it: a worker locks the same mutex in RunCheck,
      // so joining while holding it would deadlock.
      std::lock_guard lock(mutex);
      running.swap(workers);
    }
    if (running.empty()) {
      return;
    }
    for (std::thread& worker : running) {
      worker.join();
    }
  }
}

void LocalAppMeasurement::SetHasUserConsent(bool hasConsent) {
  consent.SetHasUserConsent(hasConsent);
}

void LocalAppMeasurement::CheckAndFixDependenciesAsync(
    std::function<void(DependencyStatus)> continuation) {
  // Consent is read here, in the call itself, so a later change does not affect a check already
  // asked for.
  const bool allowed = consent.Allows("CheckAndFixDependenciesAsync");
  StartWorker(
      [this, continuation = std::move(continuation), allowed] { RunCheck(continuation, allowed); });
}

void LocalAppMeasurement::RunCheck(const std::function<void(DependencyStatus)>& continuation,
                                   bool allowed) {
  DependencyStatus status = DependencyStatus::UnavailableDisabled;
  if (allowed) {
    try {
      status = check();
    } catch (const std::exception& error) {
      errors(std::string("analytics: dependency check failed: ") + error.what());
      status = DependencyStatus::UnavailableOther;
    }
    // The lock ends with this block, since the continuation may call DefaultApp or start another
    // check, and both lock the mutex. Once a check has found the app available, a later failing
    // one does not take that back.
    std::lock_guard lock(mutex);
    appAvailable = appAvailable || status == DependencyStatus::Available;
  }
  if (!continuation) {
    return;
  }
  try {
    continuation(status);
  } catch (const std::exception& error) {
    // Letting it escape would end the whole process from a worker thread.
    errors(std::string("analytics: dependency check continuation threw: ") + error.what());
  }
}

void LocalAppMeasurement::StartWorker(std::function<void()> work) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  // A web build without threads runs the check in the call itself.
  work();
#else
  try {
    std::lock_guard lock(mutex);
    workers.emplace_back(work); // a copy: `work` must outlive a thread that failed to start
    return;
  } catch (const std::system_error& error) {
    errors(std::string("analytics: no thread for the dependency check, running it now: ") +
           error.what());
  }
  // The lock was released with the try block, so RunCheck can take it again on this same thread.
  work();
#endif
}

const App* LocalAppMeasurement::DefaultApp() {
  if (!consent.Allows("DefaultApp")) {
    return nullptr;
  }
  std::lock_guard lock(mutex);
  return appAvailable ? &app : nullptr;
}

void LocalAppMeasurement::LogEvent(std::string_view name) {
  LogEvent(name, {});
}

void LocalAppMeasurement::LogEvent(std::string_view name, std::span<const Parameter> params) {
  if (!consent.Allows("LogEvent")) {
    return;
  }
  Deliver(MeasurementEvent{std::string(name), {params.begin(), params.end()}});
}

void LocalAppMeasurement::Deliver(const EventRecord& record) {
  for (const auto& sink : sinks) {
    sink->Write(record);
  }
}

} // namespace services

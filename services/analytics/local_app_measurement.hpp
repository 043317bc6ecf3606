#pragma once

#include "services/analytics/app_measurement.hpp"
#include "services/analytics/consent_gate.hpp"
#include "services/analytics/error_sink.hpp"
#include "services/analytics/event_record.hpp"

#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace services {

// The check our app-measurement SDK runs on its worker thread; it yields the status to report.
using DependencyCheck = std::function<DependencyStatus()>;

// A check that reports `status` straight away.
DependencyCheck CheckReporting(DependencyStatus status);

// Our app-measurement SDK: every event that passes the consent gate goes to each sink.
//
// CheckAndFixDependenciesAsync runs the check on a thread of its own and calls the continuation
// there (only where no thread can be started, such as a web build without threads, does it run
// both within the call). A check refused for want of consent still completes, with
// UnavailableDisabled, so the caller is never left waiting. The destructor joins every such thread;
// a continuation must therefore not destroy this object. Thread-safe.
class LocalAppMeasurement final : public AppMeasurement {
public:
  explicit LocalAppMeasurement(std::vector<std::shared_ptr<EventSink>> sinks, ErrorSink errors = {},
                               DependencyCheck check = CheckReporting(DependencyStatus::Available));
  ~LocalAppMeasurement() override;

  LocalAppMeasurement(const LocalAppMeasurement&) = delete;
  LocalAppMeasurement& operator=(const LocalAppMeasurement&) = delete;

  void SetHasUserConsent(bool hasConsent) override;
  void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation) override;
  const App* DefaultApp() override;
  void LogEvent(std::string_view name) override;
  void LogEvent(std::string_view name, std::span<const Parameter> params) override;

private:
  void RunCheck(const std::function<void(DependencyStatus)>& continuation, bool allowed);
  void StartWorker(std::function<void()> work);
  void Deliver(const EventRecord& record);

  const std::vector<std::shared_ptr<EventSink>> sinks;
  const ErrorSink errors;
  const DependencyCheck check;
  ConsentGate consent;
  const App app{"[DEFAULT]"};

  std::mutex mutex;
  bool appAvailable = false;
  std::vector<std::thread> workers;
};

} // namespace services

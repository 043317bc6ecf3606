#include "services/service_host.hpp"

#include <cassert>
#include <iostream>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/log/log.hpp"
#include "services/ads/local_ad_network.hpp"
#include "services/analytics/event_log.hpp"
#include "services/analytics/in_memory_event_sink.hpp"
#include "services/analytics/local_app_measurement.hpp"
#include "services/analytics/local_product_analytics.hpp"
#include "services/redacting_event_sink.hpp"

namespace services {

ServiceHost::ServiceHost() = default;
ServiceHost::~ServiceHost() = default;

ServiceHost* ServiceHost::Of(const engine::Engine& engine) {
  return static_cast<ServiceHost*>(engine.serviceHost.get());
}

void ServiceHost::Awake() {
  if (engine().serviceHost && engine().serviceHost.get() != this) {
    engine().log.Warning("services: a second ServiceHost removes itself; the first one stays");
    engine().Destroy(*this);
    return;
  }
  engine().serviceHost = this;
  engine::SceneObject* root = &gameObject();
  while (root->parent())
    root = root->parent();
  engine().DontDestroyOnLoad(*root);
}

namespace {

// What the event log on disk writes instead of the deployment's secrets.
std::vector<Secret> SecretsOf(const ServiceSettings& settings) {
  return {{settings.sdkKey, "<sdk key>"},
          {settings.rewardedAdUnitId, "<rewarded ad unit>"},
          {settings.interstitialAdUnitId, "<interstitial ad unit>"}};
}

std::vector<std::shared_ptr<EventSink>> MakeSinks(ServiceHost& host,
                                                  const ServiceSettings& settings, engine::Log& log,
                                                  const ErrorSink& errors) {
  const std::optional<std::filesystem::path> path = EventLogPathOf(settings, ProcessEnvironment());
  if (path) {
    EventLogSettings logSettings;
    logSettings.path = *path;
    // A log that cannot be written loses the player's events: say so on the terminal too, once
    // per run of failures (the log reports no more often), whatever the engine log's echo.
    logSettings.errors = [errors, &log](std::string_view line) {
      errors(line);
      if (!log.EchoToStderr())
        std::cerr << "tavlon: " << line << '\n';
    };
    host.eventLog = std::make_shared<EventLog>(std::move(logSettings));
    return {std::make_shared<RedactingEventSink>(host.eventLog, SecretsOf(settings))};
  }
  if (!settings.eventsInMemoryOnly) {
    log.Warning("services: no user data folder to keep the event log in (set XDG_DATA_HOME, "
                "HOME or TAVLON_EVENT_LOG); analytics events stay in memory");
  }
  host.memoryEvents = std::make_shared<InMemoryEventSink>();
  return {host.memoryEvents};
}

} // namespace

ServiceHost& CreateServiceHost(engine::Engine& engine, const ServiceSettings& settings) {
  assert(!engine.isBuildingScene() &&
         "CreateServiceHost: call it before loading the first scene, not from a scene builder");
  if (ServiceHost* running = ServiceHost::Of(engine))
    return *running;

  engine::SceneObject& root = engine.CreateObject("ServiceHost");
  auto& host = root.AddComponent<ServiceHost>(); // registers and survives scene loads
  host.settings = settings;

  // The analytics layer reports its own troubles (refusals, write failures) in the engine's
  // log; the dependency check may do so from its worker, which the log allows.
  ErrorSink errors = [&log = engine.log](std::string_view line) { log.Warning(line); };
  const auto sinks = MakeSinks(host, settings, engine.log, errors);
  host.analytics = std::make_unique<LocalProductAnalytics>(sinks, errors);
  host.measurement = std::make_unique<LocalAppMeasurement>(sinks, errors);
  host.ads = std::make_unique<LocalAdNetwork>(root, settings.adNetwork);
  return host;
}

void GrantConsent(ServiceHost& host) {
  if (host.analytics)
    host.analytics->SetHasUserConsent(true);
  if (host.measurement)
    host.measurement->SetHasUserConsent(true);
  if (host.ads)
    host.ads->SetHasUserConsent(true);
}

} // namespace services

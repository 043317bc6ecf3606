#pragma once
// Where the game finds the outside services (our stand-ins for the three SDKs). One host lives
// on a persistent object for the whole run; the app and the tests create it before the first
// scene, from the deployment settings.
#include <memory>

#include "engine/core/component.hpp"
#include "services/analytics/app_measurement.hpp"
#include "services/analytics/product_analytics.hpp"
#include "services/service_settings.hpp"

namespace engine {
class Engine;
}

namespace services {

class AdMediation;
class EventLog;
class InMemoryEventSink;

class ServiceHost : public engine::Component {
public:
  // The engine's running host, or null when none runs (a scene tested alone).
  static ServiceHost* Of(const engine::Engine& engine);

  ServiceHost();
  ~ServiceHost() override;

  std::unique_ptr<ProductAnalytics> analytics;
  std::unique_ptr<AppMeasurement> measurement;
  std::unique_ptr<AdMediation> ads;

  ServiceSettings settings; // the SDK key and ad unit ids among them: never log these
  std::shared_ptr<InMemoryEventSink> memoryEvents; // set when events stay in memory
  std::shared_ptr<EventLog> eventLog;              // set when events go to the log file

  void Awake() override;
};

// Makes the persistent "ServiceHost" object with our three services, all refusing calls until
// GrantConsent. Call it outside a scene build, before the first scene; a second call hands back
// the host that is already running.
ServiceHost& CreateServiceHost(engine::Engine& engine, const ServiceSettings& settings);

// The player agreed: from now on the services accept calls.
void GrantConsent(ServiceHost& host);

} // namespace services

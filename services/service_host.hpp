#pragma once
// Where the game finds the outside services (our stand-ins for the three SDKs). One host lives
// on a persistent object for the whole run; the app and the tests create it before the first
// scene, from the deployment settings.
#include <memory>

#include "engine/core/component.hpp"
#include "services/analytics/app_measurement.hpp"
#include "services/analytics/product_analytics.hpp"

namespace services {

class AdMediation;

class ServiceHost : public engine::Component {
public:
  static engine::InstanceSlot<ServiceHost> instance;

  ServiceHost();
  ~ServiceHost() override;

  std::unique_ptr<ProductAnalytics> analytics;
  std::unique_ptr<AppMeasurement> measurement;
  std::unique_ptr<AdMediation> ads;

  void Awake() override;
};

// The player agreed: from now on the services accept calls.
void GrantConsent(ServiceHost& host);

} // namespace services

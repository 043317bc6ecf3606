#pragma once
// What the advertisement and analytics managers share: the way to the engine's running services
// (none in a scene tested alone), the paid-impression event, and the registration of a manager that
// survives scene loads.
#include <string_view>

#include "engine/core/component.hpp"
#include "services/ads/ad_mediation.hpp"
#include "services/analytics/app_measurement.hpp"
#include "services/analytics/product_analytics.hpp"
#include "services/service_host.hpp"

namespace game::ads {

services::ServiceHost* Host(const engine::Engine& engine);
services::AdMediation* Mediation(const engine::Engine& engine);
services::AppMeasurement* Measurement(const engine::Engine& engine);

// An advertisement event to the product-analytics service, with the network word "applovin".
void SendAdEvent(const engine::Engine& engine, services::AdAction action, services::AdType type,
                 std::string_view placement);

// "ad_impression" to the app-measurement service, with the revenue exactly as the ad network
// reported it.
void SendAdImpression(const engine::Engine& engine, const services::AdInfo& adInfo);

// Registers `manager` in `slot` and keeps its root object across scene loads; a later second
// manager removes its own component instead. Returns whether `manager` is the live one.
template <class T> bool RegisterSurvivingManager(engine::InstanceSlot<T>& slot, T& manager);
bool RegisterSurvivingManagerImpl(engine::Component& manager, bool alreadyRegistered);

template <class T> bool RegisterSurvivingManager(engine::InstanceSlot<T>& slot, T& manager) {
  const bool taken = slot && slot.get() != &manager;
  if (RegisterSurvivingManagerImpl(manager, taken)) {
    slot = &manager;
    return true;
  }
  return false;
}

} // namespace game::ads

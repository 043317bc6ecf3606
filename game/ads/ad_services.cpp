/*
 * Looks up the engine's running services and sends ad events through them, doing nothing where a
 * service is missing. Each lookup starts from Host, and the senders check for null so that their
 * callers need not. The registration half keeps one manager of a kind alive across scene loads.
 */
#include "game/ads/ad_services.hpp"

#include <array>

#include "engine/core/component.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"

namespace game::ads {

services::ServiceHost* Host(const engine::Engine& engine) {
  return services::ServiceHost::Of(engine);
}

services::AdMediation* Mediation(const engine::Engine& engine) {
  services::ServiceHost* host = Host(engine);
  // Null either without a host or with a host that has no ads; the host keeps ownership.
  return host ? host->ads.get() : nullptr;
}

services::AppMeasurement* Measurement(const engine::Engine& engine) {
  services::ServiceHost* host = Host(engine);
  return host ? host->measurement.get() : nullptr;
}

void SendAdEvent(const engine::Engine& engine, services::AdAction action, services::AdType type,
                 std::string_view placement) {
  services::ServiceHost* host = Host(engine);
  if (host && host->analytics)
    host->analytics->NewAdEvent(action, type, "applovin", placement);
}

void SendAdImpression(const engine::Engine& engine, const services::AdInfo& adInfo) {
  services::AppMeasurement* measurement = Measurement(engine);
  if (!measurement)
    return;
  const std::array<services::Parameter, 6> params{{
      {"ad_platform", std::string("AppLovin")},
      {"ad_source", adInfo.networkName},
      {"ad_unit_name", adInfo.adUnitIdentifier},
      {"ad_format", adInfo.adFormat},
      {"value", adInfo.revenue},
      {"currency", std::string("USD")},
  }};
  measurement->LogEvent("ad_impression", params);
}

bool RegisterSurvivingManagerImpl(engine::Component& manager, bool alreadyRegistered) {
  if (alreadyRegistered) {
    // Only the duplicate component goes; its object and the other components on it stay.
    manager.engine().Destroy(manager);
    return false;
  }
  // The whole tree is kept, so the climb goes to the topmost parent, which may be the manager's
  // own object.
  engine::SceneObject* root = &manager.gameObject();
  while (root->parent())
    root = root->parent();
  manager.engine().DontDestroyOnLoad(*root);
  return true;
}

} // namespace game::ads

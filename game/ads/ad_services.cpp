#include "game/ads/ad_services.hpp"

#include <array>

#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"

namespace game::ads {

services::ServiceHost* Host() {
  return services::ServiceHost::instance.get();
}

services::AdMediation* Mediation() {
  services::ServiceHost* host = Host();
  return host ? host->ads.get() : nullptr;
}

services::AppMeasurement* Measurement() {
  services::ServiceHost* host = Host();
  return host ? host->measurement.get() : nullptr;
}

void SendAdEvent(services::AdAction action, services::AdType type, std::string_view placement) {
  services::ServiceHost* host = Host();
  if (host && host->analytics)
    host->analytics->NewAdEvent(action, type, "applovin", placement);
}

void SendAdImpression(const services::AdInfo& adInfo) {
  services::AppMeasurement* measurement = Measurement();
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
    manager.engine().Destroy(manager);
    return false;
  }
  engine::SceneObject* root = &manager.gameObject();
  while (root->parent())
    root = root->parent();
  manager.engine().DontDestroyOnLoad(*root);
  return true;
}

} // namespace game::ads

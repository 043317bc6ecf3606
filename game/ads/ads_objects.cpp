/*
 * Builds the two persistent manager objects, each as an inactive root that gets its components
 * afterwards. The caller activates them later, and only then do the managers' Awake and Start run.
 */
#include "game/ads/ads_objects.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "game/ads/ad_manager.hpp"
#include "game/ads/ad_services.hpp"
#include "game/ads/events_manager.hpp"
#include "game/ads/firebase_manager.hpp"
#include "game/ads/interstitial_ad_manager.hpp"

namespace game {

namespace {
engine::SceneObject& InactiveRoot(engine::Engine& engine, const char* name) {
  engine::SceneObject& root = engine.CreateObject(name);
  root.SetActive(false); // before any component, so no hook runs until the splash says so
  return root;
}
} // namespace

engine::SceneObject& CreateAdsObjects(engine::Engine& engine) {
  engine::SceneObject& root = InactiveRoot(engine, "AdsObj");
  auto& rewarded = root.AddComponent<AdManager>();
  auto& interstitial = root.AddComponent<InterstitialAdManager>();
  if (services::ServiceHost* host = ads::Host(engine)) {
    // Set while the root is inactive, thus ahead of AdManager::Awake, which leaves a filled id
    // alone. Without a host the ids stay empty.
    rewarded.adUnitId = host->settings.rewardedAdUnitId;
    interstitial.adUnitId = host->settings.interstitialAdUnitId;
  }
  return root;
}

engine::SceneObject& CreateFirebaseObject(engine::Engine& engine) {
  engine::SceneObject& root = InactiveRoot(engine, "FirebaseObj");
  root.AddComponent<FirebaseManager>();
  root.AddComponent<EventsManager>();
  return root;
}

} // namespace game

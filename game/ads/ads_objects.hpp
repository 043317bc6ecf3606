#pragma once
// The persistent manager objects, for the splash scene's builder. Both come back inactive: the
// splash activates them once the player's consent is known, and each manager then registers and
// keeps its object across scene loads (a copy built by a later visit to the splash removes
// itself).
//
//   "AdsObj":      AdManager, InterstitialAdManager (ad unit ids from the running ServiceHost)
//   "FirebaseObj": FirebaseManager, EventsManager
//
// EventsManager sits with FirebaseManager: both are live from the consent on, well before the
// first level is set up, and neither sends anything the services would refuse before it.

namespace engine {
class Engine;
class SceneObject;
} // namespace engine

namespace game {

engine::SceneObject& CreateAdsObjects(engine::Engine& engine);
engine::SceneObject& CreateFirebaseObject(engine::Engine& engine);

} // namespace game

#pragma once
#include "engine/core/component.hpp"

namespace game {

// The app's first screen: asks once for consent, then starts the services and the loading bar.
class SplashManager : public engine::Component {
public:
  engine::SceneObject* loadingScene = nullptr;
  engine::SceneObject* consentPopup = nullptr;
  engine::SceneObject* FirebaseObj = nullptr;
  engine::SceneObject* AdsObj = nullptr;

  void OnEnable() override;
};

} // namespace game

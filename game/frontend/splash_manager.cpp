#include "game/frontend/splash_manager.hpp"

#include "game/board/live_scene.hpp"
#include "game/frontend/consent_popup.hpp"
#include "services/service_host.hpp"

namespace game {

void SplashManager::OnEnable() {
  if (!HasConsent(engine())) {
    SetActive(consentPopup, true);
    return;
  }
  // Consent from an earlier launch: the services take it before their managers start, as
  // they do when the player agrees now.
  if (services::ServiceHost* host = services::ServiceHost::Of(engine()))
    services::GrantConsent(*host);
  SetActive(loadingScene, true);
  SetActive(FirebaseObj, true);
  SetActive(AdsObj, true);
}

} // namespace game

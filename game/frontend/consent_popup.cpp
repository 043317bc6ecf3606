#include "game/frontend/consent_popup.hpp"

#include "engine/core/engine.hpp"
#include "game/ads/events_manager.hpp"
#include "game/board/live_scene.hpp"
#include "services/service_host.hpp"

namespace game {

namespace {
constexpr const char* kConsentKey = "consent";
constexpr const char* kAgreed = "agreed";
} // namespace

bool HasConsent(engine::Engine& engine) {
  return engine.prefs().GetString(kConsentKey) == kAgreed;
}

void ConsentPopup::OpenPrivacy() {
  engine().urls.Open(siteHost + "/privacy.html");
}

void ConsentPopup::OpenTerms() {
  engine().urls.Open(siteHost + "/tos.html");
}

void ConsentPopup::IAgree() {
  // The services take the consent first, so the event below is the first one they accept.
  if (services::ServiceHost::instance)
    services::GrantConsent(*services::ServiceHost::instance);
  SendDesignEvent("Splash:ConsentPopup:Agreed");
  engine().prefs().SetString(kConsentKey, kAgreed);
  SetActive(loadingScene, true);
  gameObject().SetActive(false);
  SetActive(FirebaseObj, true);
  SetActive(AdsObj, true);
}

} // namespace game

/*
 * Reads and records the player's consent and serves the pop-up's links. Accepting informs the
 * services if a host exists, stores the answer, then swaps the pop-up for the loading, Firebase
 * and ads objects.
 */
#include "game/frontend/consent_popup.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/net/url_opener.hpp"
#include "engine/prefs/preference_store.hpp"
#include "game/ads/events_manager.hpp"
#include "game/board/live_scene.hpp"
#include "game/preference_keys.hpp"
#include "services/service_host.hpp"

namespace game {

bool HasConsent(engine::Engine& engine) {
  return engine.prefs().GetString(prefkey::kConsent) == prefkey::kConsentAgreed;
}

// The path brings its own slash, so siteHost is given without a trailing one.
void ConsentPopup::OpenPrivacy() {
  engine().urls.Open(siteHost + "/privacy.html");
}

void ConsentPopup::OpenTerms() {
  engine().urls.Open(siteHost + "/tos.html");
}

void ConsentPopup::IAgree() {
  // The services take the consent first, so the event below is the first one they accept.
  if (services::ServiceHost* host = services::ServiceHost::Of(engine()))
    services::GrantConsent(*host);
  SendDesignEvent(engine(), "Splash:ConsentPopup:Agreed");
  // HasConsent compares with this same constant, so later checks of the preference succeed.
  engine().prefs().SetString(prefkey::kConsent, prefkey::kConsentAgreed);
  SetActive(loadingScene, true);
  gameObject().SetActive(false);
  SetActive(FirebaseObj, true);
  SetActive(AdsObj, true);
}

} // namespace game

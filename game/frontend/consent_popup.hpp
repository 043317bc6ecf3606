#pragma once
#include <string>

#include "engine/core/component.hpp"

namespace game {

// The consent pop-up: the privacy policy, the terms, and the accept button.
class ConsentPopup : public engine::Component {
public:
  engine::SceneObject* loadingScene = nullptr;
  engine::SceneObject* FirebaseObj = nullptr;
  engine::SceneObject* AdsObj = nullptr;
  // The maker's site; the pages are "/privacy.html" and "/tos.html" under it. A deployment
  // setting (TAVLON_SITE_HOST), https by default.
  std::string siteHost = "https://tavlon.example";

  void OpenPrivacy();
  void OpenTerms();
  void IAgree();
};

// True when the stored consent is exactly "agreed" (what IAgree stores).
bool HasConsent(engine::Engine& engine);

} // namespace game

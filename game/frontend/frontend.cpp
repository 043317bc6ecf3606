/*
 * Carries the player from the splash to the main menu's screens. The splash checks the stored
 * consent: with it the start-up objects go on at once, without it they wait for IAgree.
 * LoadingScene advances its bar each frame and requests its scene when the bar is full. The menu
 * connects its buttons in Awake, and their handlers load a scene or swap screens.
 */
#include <cmath>
#include <string>

#include "engine/core/engine.hpp"
#include "game/ads/events_manager.hpp"
#include "game/audio/sound_manager.hpp"
#include "game/board/live_scene.hpp"
#include "game/frontend/consent_popup.hpp"
#include "game/frontend/loading_scene.hpp"
#include "game/frontend/main_meni_ui_manager.hpp"
#include "game/frontend/splash_manager.hpp"
#include "game/preference_keys.hpp"
#include "services/service_host.hpp"

namespace game {

namespace {} // namespace

bool HasConsent(engine::Engine& engine) {
  return engine.prefs().GetString(prefkey::kConsent) == prefkey::kConsentAgreed;
}

// ---- splash ----

void SplashManager::OnEnable() {
  // Without stored consent only the pop-up is shown; the early return leaves the services and the
  // three objects below for IAgree to start.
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

// ---- consent ----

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
  engine().prefs().SetString(prefkey::kConsent, prefkey::kConsentAgreed);
  SetActive(loadingScene, true);
  gameObject().SetActive(false);
  SetActive(FirebaseObj, true);
  SetActive(AdsObj, true);
}

// ---- loading bar ----

void LoadingScene::Update() {
  if (!loadingBarImage)
    return;
  // Scaling by the frame time makes the pace independent of the frame rate: at a speed of 0.5 an
  // empty bar fills in two seconds.
  loadingBarImage->SetFillAmount(loadingBarImage->fillAmount() + engine().time.deltaTime * speed);
  const float fill = loadingBarImage->fillAmount();
  // Rounded to the nearest whole, so a fill of 0.996 already shows 100% while the load still waits
  // for 1. The text is rewritten only when this number changes.
  const int percent = static_cast<int>(std::lround(fill * 100.0f));
  if (loadingText && percent != shownPercent_) {
    shownPercent_ = percent;
    loadingText->SetText(std::to_string(percent) + "%");
  }
  // Update keeps running with a full bar, so isLoad keeps later frames from requesting the scene
  // again.
  if (fill >= 1.0f && !isLoad) {
    engine().scenes.LoadSceneAsync(sceneName);
    isLoad = true;
  }
}

// ---- main menu ----

void MainMeniUiManager::Awake() {
  // Each button is optional. The listeners capture this, so the component must outlive their last
  // click.
  if (playBtn)
    playBtn->onClick.AddListener([this] { SceneLoad("GamePlayLoading"); });
  if (settingCloseBtn)
    settingCloseBtn->onClick.AddListener([this] { OnSettingCloseBtn(); });
  if (settingBtn)
    settingBtn->onClick.AddListener([this] { OnSettingBtnClick(); });
  if (shopBtn)
    shopBtn->onClick.AddListener([this] { OnShopBtnClick(); });
  if (shopCloseBtn)
    shopCloseBtn->onClick.AddListener([this] { OnShopCloseBtnClick(); });
}

void MainMeniUiManager::SceneLoad(std::string_view sceneName) {
  engine().scenes.LoadScene(sceneName);
}

// Only stores the starting level; loading a scene is left to SceneLoad.
void MainMeniUiManager::LevelLoad(int num) {
  engine().prefs().SetInt(prefkey::kStartingLevel, num);
}

// OnSettingCloseBtn reverses exactly these two switches; neither touches shopScreen.
void MainMeniUiManager::OnSettingBtnClick() {
  SetActive(mainScreen, false);
  SetActive(settingScreen, true);
  PlayButtonSound();
}

void MainMeniUiManager::OnSettingCloseBtn() {
  SetActive(mainScreen, true);
  SetActive(settingScreen, false);
  PlayButtonSound();
}

void MainMeniUiManager::OnShopBtnClick() {
  SetActive(mainScreen, false);
  SetActive(shopScreen, true);
  PlayButtonSound();
}

void MainMeniUiManager::OnShopCloseBtnClick() {
  SetActive(mainScreen, true);
  SetActive(shopScreen, false);
  PlayButtonSound();
}

} // namespace game

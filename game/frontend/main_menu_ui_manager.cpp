/*
 * Wires the main menu's buttons to their actions when the component wakes. Play loads the loading
 * scene, while settings and shop each trade places with the main screen and trade back on closing,
 * so these handlers show one screen as they hide the other.
 */
#include "game/frontend/main_menu_ui_manager.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/prefs/preference_store.hpp"
#include "game/audio/sound_manager.hpp"
#include "game/board/live_scene.hpp"
#include "game/preference_keys.hpp"

namespace game {

void MainMenuUiManager::Awake() {
  // Each button is optional: a menu built without one leaves its action unbound.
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

void MainMenuUiManager::SceneLoad(std::string_view sceneName) {
  engine().scenes.LoadScene(sceneName);
}

// Stores the number as the starting level and loads nothing itself; changing scene is left to
// SceneLoad.
void MainMenuUiManager::LevelLoad(int num) {
  engine().prefs().SetInt(prefkey::kStartingLevel, num);
}

void MainMenuUiManager::OnSettingBtnClick() {
  SetActive(mainScreen, false);
  SetActive(settingScreen, true);
  PlayButtonSound();
}

void MainMenuUiManager::OnSettingCloseBtn() {
  SetActive(mainScreen, true);
  SetActive(settingScreen, false);
  PlayButtonSound();
}

void MainMenuUiManager::OnShopBtnClick() {
  SetActive(mainScreen, false);
  SetActive(shopScreen, true);
  PlayButtonSound();
}

void MainMenuUiManager::OnShopCloseBtnClick() {
  SetActive(mainScreen, true);
  SetActive(shopScreen, false);
  PlayButtonSound();
}

} // namespace game

#pragma once
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/ui/ui_elements.hpp"

namespace game {

// The main menu: play, and the settings and shop screens swapped with the main screen.
class MainMenuUiManager : public engine::Component {
public:
  engine::Button* playBtn = nullptr;
  engine::Button* settingBtn = nullptr;
  engine::Button* settingCloseBtn = nullptr;
  engine::Button* shopBtn = nullptr;
  engine::Button* shopCloseBtn = nullptr;
  engine::SceneObject* mainScreen = nullptr;
  engine::SceneObject* settingScreen = nullptr;
  engine::SceneObject* shopScreen = nullptr;

  void Awake() override; // binds the five buttons

  void SceneLoad(std::string_view sceneName);
  void LevelLoad(int num);
  void OnSettingBtnClick();
  void OnSettingCloseBtn();
  void OnShopBtnClick();
  void OnShopCloseBtnClick();
};

} // namespace game

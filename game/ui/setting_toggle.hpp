#pragma once
// An on/off switch of the settings screens (Reduce motion, Vibration): a button whose caption
// says the setting and its state, and whose press flips the stored value.
#include <string>

#include "engine/core/component.hpp"
#include "engine/ui/ui_elements.hpp"
#include "game/ui/motion_settings.hpp"

namespace game {

class SettingToggle : public engine::Component {
public:
  MotionSetting setting = MotionSetting::ReduceMotion;
  engine::Button* button = nullptr;
  engine::Text* caption = nullptr;

  void Awake() override;    // wires the button and shows what is stored
  void OnEnable() override; // the other scene's screen may have changed it meanwhile
  void Toggle();
  bool isOn() const;

private:
  void Show();
};

// "Reduce motion: On"
std::string ToggleCaption(MotionSetting setting, bool on);

} // namespace game

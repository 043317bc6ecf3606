/*
 * The stored preference is the only state: a press writes the opposite of what is stored, and Show
 * reads it back for the caption.
 */
#include "game/ui/setting_toggle.hpp"

#include "engine/core/engine.hpp"

namespace game {

std::string ToggleCaption(MotionSetting setting, bool on) {
  return std::string(SettingName(setting)) + (on ? ": On" : ": Off");
}

void SettingToggle::Awake() {
  // The listener captures this component, so it must outlive the button's clicks.
  if (button != nullptr)
    button->onClick.AddPersistentListener([this] { Toggle(); });
  Show();
}

void SettingToggle::OnEnable() {
  Show();
}

bool SettingToggle::isOn() const {
  return IsOn(engine().prefs(), setting);
}

void SettingToggle::Toggle() {
  SetOn(engine().prefs(), setting, !isOn());
  Show();
}

void SettingToggle::Show() {
  if (caption != nullptr)
    caption->SetText(ToggleCaption(setting, isOn()));
}

} // namespace game

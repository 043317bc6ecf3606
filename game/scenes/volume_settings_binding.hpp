#pragma once
// Binds the game-play settings screen's two sliders to the stored volumes: opening the screen
// shows the stored values, moving a slider stores its value and applies it through the live
// sound manager. The manager itself belongs to the scene that brought it, so this screen never
// hands it pointers into a scene that will be unloaded.
#include "engine/core/component.hpp"
#include "engine/ui/ui_elements.hpp"

namespace game {

class VolumeSettingsBinding : public engine::Component {
public:
  engine::Slider* volumeSlider = nullptr;
  engine::Slider* musicSlider = nullptr;

  void OnEnable() override; // shows the stored values without storing them again

  void OnVolumeChanged(float value);
  void OnMusicChanged(float value);
};

} // namespace game

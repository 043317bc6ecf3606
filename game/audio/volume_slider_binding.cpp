/*
 * Connects a slider to whichever sound manager is registered when its value changes; the passed
 * value is ignored, since the controllers read the sliders themselves.
 */
#include "game/audio/volume_slider_binding.hpp"

#include "game/audio/sound_manager.hpp"

namespace game {

void VolumeSliderBinding::Attach(engine::Slider& slider, Kind kind) {
  slider.onValueChanged.AddPersistentListener([kind](float) {
    SoundManager* m = SoundManager::soundManager.get();
    if (!m)
      return;
    if (kind == Kind::GameVolume) {
      m->VolumeController();
    } else {
      m->MusicVolumeController();
    }
  });
}

} // namespace game

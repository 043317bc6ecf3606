#include "game/audio/volume_slider_binding.hpp"

#include "engine/core/scene_object.hpp"
#include "game/audio/sound_manager.hpp"

namespace game {

VolumeSliderBinding& VolumeSliderBinding::Attach(engine::Slider& slider, Kind kind) {
  auto& b = slider.gameObject().AddComponent<VolumeSliderBinding>();
  b.slider = &slider;
  b.kind = kind;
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
  return b;
}

void VolumeSliderBinding::OnDestroy() {
  SoundManager* m = SoundManager::soundManager.get();
  if (!m)
    return;
  if (m->volumeSlider == slider)
    m->volumeSlider = nullptr;
  if (m->musicSlider == slider)
    m->musicSlider = nullptr;
}

} // namespace game

#include "game/audio/volume_slider_binding.hpp"

#include "engine/core/scene_object.hpp"
#include "game/audio/sound_manager.hpp"

namespace game {

VolumeSliderBinding& VolumeSliderBinding::Attach(engine::Slider& slider, Kind kind) {
  // The binding sits on the slider's root object, not on the slider: a settings screen that
  // was never opened never wakes its components, and a component that never woke hears
  // nothing when its scene goes. The root is awake while its scene lives.
  engine::SceneObject* root = &slider.gameObject();
  while (root->parent())
    root = root->parent();
  auto& b = root->AddComponent<VolumeSliderBinding>();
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

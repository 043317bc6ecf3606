/*
 * Links two sliders, the stored preferences and the sound manager: enabling copies the preferences
 * to the sliders, and a change is stored, then applied.
 */
#include "game/scenes/volume_settings_binding.hpp"

#include "engine/core/engine.hpp"
#include "game/audio/sound_manager.hpp"

namespace game {

namespace {
constexpr const char* kGameVolumeKey = "_GAMEVOLUME";
constexpr const char* kMusicKey = "_MUSIC";
constexpr float kDefaultGameVolume = 0.5f;
constexpr float kDefaultMusic = 0.2f;

SoundManager* LiveManager() {
  SoundManager* m = SoundManager::soundManager.get();
  // A manager already marked destroyed counts as none.
  return m && !m->isDestroyed() ? m : nullptr;
}
} // namespace

void VolumeSettingsBinding::OnEnable() {
  engine::PreferenceStore& prefs = engine().prefs();
  if (volumeSlider)
    volumeSlider->SetValueWithoutNotify(prefs.GetFloat(kGameVolumeKey, kDefaultGameVolume));
  if (musicSlider)
    musicSlider->SetValueWithoutNotify(prefs.GetFloat(kMusicKey, kDefaultMusic));
}

void VolumeSettingsBinding::OnVolumeChanged(float value) {
  // Stored first, because UpdateMasterVolume is passed no value.
  engine().prefs().SetFloat(kGameVolumeKey, value);
  if (SoundManager* m = LiveManager())
    m->UpdateMasterVolume();
  else
    engine().audio.SetListenerVolume(value);
}

void VolumeSettingsBinding::OnMusicChanged(float value) {
  engine().prefs().SetFloat(kMusicKey, value);
  // Without a live manager the music value is only stored.
  if (SoundManager* m = LiveManager())
    m->UpdateMusicVolume();
}

} // namespace game

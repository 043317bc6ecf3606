#include "game/audio/sound_manager.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <variant>

#include "engine/audio/audio_system.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/log/log.hpp"
#include "engine/prefs/preference_store.hpp"
#include "game/preference_keys.hpp"

namespace game {

thread_local engine::InstanceSlot<SoundManager> SoundManager::soundManager;

namespace {
// A stored volume that is not a float from 0 to 1 (text, a whole number, not a number, out
// of range) would mute or deafen the game for good: it heals to `fallback` (a wrong type)
// or the nearest volume, is written back and logged once.
void HealStoredVolume(engine::PreferenceStore& prefs, engine::Log& log, const char* key,
                      float fallback) {
  const auto it = prefs.Entries().find(key);
  if (it == prefs.Entries().end())
    return;
  const float* stored = std::get_if<float>(&it->second);
  float healed = fallback;
  const char* what = "not a number";
  if (stored == nullptr) {
    what = std::holds_alternative<std::string>(it->second) ? "text" : "a whole number";
  } else if (std::isnan(*stored)) {
    what = "not a number";
  } else if (*stored < 0.0f || *stored > 1.0f) {
    healed = std::clamp(*stored, 0.0f, 1.0f);
    what = "out of 0 to 1";
  } else {
    return;
  }
  log.Warning(std::string("The stored ") + key + " was " + what +
              ", not a volume from 0 to 1: " + "it is " + std::to_string(healed) + " now");
  prefs.SetFloat(key, healed);
}

void PlayOn(engine::AudioSource* source, const engine::AudioClipPtr& clip) {
  if (!source)
    return;
  source->clip = clip;
  source->Play(); // cuts off whatever the source was playing
}
} // namespace

void SoundManager::Awake() {
  engine::Engine& e = engine();
  if (!soundManager) {
    soundManager = this;
    engine::SceneObject* root = &gameObject();
    while (root->parent())
      root = root->parent();
    e.DontDestroyOnLoad(*root);
  } else {
    // A later scene's manager only puts the stored volumes on its own sliders; it hands
    // those sliders to the registered manager, whose controllers read them. Its own sources
    // stay silent: the registered manager's music is already playing.
    e.Destroy(*this);
    for (engine::AudioSource* source : {btnAudio, musicAudio, equationAudio, audioSource}) {
      if (source) {
        source->playOnAwake = false;
        source->Stop();
      }
    }
    if (volumeSlider)
      soundManager->volumeSlider = volumeSlider;
    if (musicSlider)
      soundManager->musicSlider = musicSlider;
  }
  engine::PreferenceStore& prefs = e.prefs();
  if (!prefs.HasKey(prefkey::kMusic) || !prefs.HasKey(prefkey::kGameVolume)) {
    e.log.Info("Sound Default Values Implemented");
    e.log.Info("Player has no music key value has been assign");
    prefs.SetFloat(prefkey::kGameVolume, kDefaultGameVolume);
    prefs.SetFloat(prefkey::kMusic, kDefaultMusic);
  }
  HealStoredVolume(prefs, e.log, prefkey::kGameVolume, kDefaultGameVolume);
  HealStoredVolume(prefs, e.log, prefkey::kMusic, kDefaultMusic);
  SoundPreferenceCheck();
  UpdateMasterVolume();
  UpdateMusicVolume();
}

void SoundManager::PlayRewardSound() {
  PlayOn(audioSource, rewardSound);
}
void SoundManager::PlayPunishmentSound() {
  PlayOn(audioSource, punishmentSound);
}
void SoundManager::PlayClueSound() {
  PlayOn(audioSource, clueSound);
}

void SoundManager::PlayLevelWonSound() {
  PlayOn(audioSource, levelWonSound);
}
void SoundManager::PlayEndingSound() {
  PlayOn(audioSource, endingSound);
}

void SoundManager::BtnSoundPlay() {
  if (btnAudio)
    btnAudio->Play();
}

void SoundManager::PlayVoiceOver(const engine::AudioClipPtr& source) {
  PlayOn(equationAudio, source);
}

void SoundManager::MuteAllSound() {
  if (equationAudio)
    equationAudio->Stop();
  if (musicAudio)
    musicAudio->Stop();
}

void SoundManager::VolumeController() {
  if (!volumeSlider)
    return;
  engine().prefs().SetFloat(prefkey::kGameVolume, volumeSlider->value());
  UpdateMasterVolume();
}

void SoundManager::MusicVolumeController() {
  if (!musicSlider)
    return;
  engine().prefs().SetFloat(prefkey::kMusic, musicSlider->value());
  UpdateMusicVolume();
}

void SoundManager::UpdateMasterVolume() {
  engine().audio.SetListenerVolume(engine().prefs().GetFloat(prefkey::kGameVolume));
}

void SoundManager::UpdateMusicVolume() {
  if (musicAudio)
    musicAudio->SetVolume(engine().prefs().GetFloat(prefkey::kMusic) * kMusicScale);
}

void SoundManager::SoundPreferenceCheck() {
  engine::PreferenceStore& prefs = engine().prefs();
  // Setting a slider also runs what the scene bound to it (normally the controllers).
  if (volumeSlider)
    volumeSlider->SetValue(prefs.GetFloat(prefkey::kGameVolume));
  if (musicSlider)
    musicSlider->SetValue(prefs.GetFloat(prefkey::kMusic));
  MusicVolumeController();
  VolumeController();
}

void PlayRewardSound() {
  if (SoundManager::soundManager)
    SoundManager::soundManager->PlayRewardSound();
}
void PlayPunishmentSound() {
  if (SoundManager::soundManager)
    SoundManager::soundManager->PlayPunishmentSound();
}
void PlayClueSound() {
  if (SoundManager::soundManager)
    SoundManager::soundManager->PlayClueSound();
}
void PlayLevelWonSound() {
  if (SoundManager::soundManager)
    SoundManager::soundManager->PlayLevelWonSound();
}
void PlayEndingSound() {
  if (SoundManager::soundManager)
    SoundManager::soundManager->PlayEndingSound();
}
void PlayButtonSound() {
  if (SoundManager::soundManager)
    SoundManager::soundManager->BtnSoundPlay();
}

} // namespace game

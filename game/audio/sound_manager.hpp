#pragma once
// The one sound component: effects, the button click, music, voice-over and the two persisted
// volume settings.
#include "engine/audio/audio_source.hpp"
#include "engine/core/component.hpp"
#include "engine/ui/ui_elements.hpp"

namespace game {

class SoundManager : public engine::Component {
public:
  static thread_local engine::InstanceSlot<SoundManager> soundManager;

  engine::AudioSource* btnAudio = nullptr;
  engine::AudioSource* musicAudio = nullptr;
  engine::AudioSource* equationAudio = nullptr;
  engine::Ref<engine::Slider> volumeSlider; // the live scene's, if it has one
  engine::Ref<engine::Slider> musicSlider;
  engine::AudioSource* audioSource = nullptr;
  engine::AudioClipPtr rewardSound;
  engine::AudioClipPtr punishmentSound;
  engine::AudioClipPtr clueSound;

  void Awake() override; // start-up

  void PlayRewardSound();
  void PlayPunishmentSound();
  void PlayClueSound();
  void BtnSoundPlay();
  void PlayVoiceOver(engine::AudioClipPtr source);
  void MuteAllSound();
  void VolumeController();
  void MusicVolumeController();
  void UpdateMasterVolume();
  void UpdateMusicVolume();
  void SoundPreferenceCheck();
};

// The registered manager's effects, for callers that may run without one (tests of a single
// scene): each does nothing when no manager is live.
void PlayRewardSound();
void PlayPunishmentSound();
void PlayClueSound();
void PlayButtonSound();

} // namespace game

#pragma once
// The one sound component: effects, the button click, music, voice-over and the two persisted
// volume settings.
#include "engine/audio/audio_source.hpp"
#include "engine/core/component.hpp"
#include "engine/ui/ui_elements.hpp"

namespace game {

// The stored volumes' defaults, and what the music setting is scaled by on its source.
inline constexpr float kDefaultGameVolume = 0.5f;
inline constexpr float kDefaultMusic = 0.2f;
inline constexpr float kMusicScale = 0.33f;

// The mix is made for the default volumes. The sources' gains undo them: at the default game
// volume every effect plays as it was made (its peaks under -1 dBFS), and at the default music
// volume the loop plays kMusicLevel times as it was made, which keeps it about 6 dB under the
// effects. Higher settings go past that, into the output's limiter.
inline constexpr float kEffectsGain = 1.0f / kDefaultGameVolume;
inline constexpr float kMusicLevel = 0.92f;
inline constexpr float kMusicGain =
    kMusicLevel / (kDefaultGameVolume * kDefaultMusic * kMusicScale);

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
  engine::AudioClipPtr levelWonSound; // a short sting
  engine::AudioClipPtr endingSound;   // the fanfare of the last level won

  void Awake() override; // start-up

  void PlayRewardSound();
  void PlayPunishmentSound();
  void PlayClueSound();
  void PlayLevelWonSound();
  void PlayEndingSound();
  void BtnSoundPlay();
  void PlayVoiceOver(const engine::AudioClipPtr& source);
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
void PlayLevelWonSound();
void PlayEndingSound();
void PlayButtonSound();

} // namespace game

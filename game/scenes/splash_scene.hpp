#pragma once
// The "splash" scene: the splash component, the consent pop-up, the loading screen that leads
// to the main menu, the objects of the advertisement and app-measurement managers (inactive
// until consent is known) and the sound manager that lives for the whole run.
#include "engine/audio/audio_clip.hpp"
#include "game/audio/sound_manager.hpp"
#include "game/scenes/scene_registry.hpp"

namespace engine {
class Engine;
} // namespace engine

namespace game {

// Object names the tests and the autoplay look up.
inline constexpr const char* kConsentPopupName = "ConsentPopup";
inline constexpr const char* kPrivacyButtonName = "PrivacyButton";
inline constexpr const char* kTermsButtonName = "TermsButton";
inline constexpr const char* kAgreeButtonName = "AgreeButton";
inline constexpr const char* kSoundManagerName = "SoundManager";

// The game's sounds. The clips carry a name and a length; a platform that plays sound makes
// their samples from the name.
struct SoundClips {
  engine::AudioClipPtr dice;
  engine::AudioClipPtr reward;
  engine::AudioClipPtr punishment;
  engine::AudioClipPtr clue;
  engine::AudioClipPtr click;
  engine::AudioClipPtr levelWon;
  engine::AudioClipPtr ending;
  engine::AudioClipPtr music;
};
SoundClips MakeSoundClips();

// A root object with the sound manager and its four sources as children ("BtnAudio",
// "MusicAudio", "EquationAudio", "EffectAudio"); the music loops and starts by itself.
SoundManager& BuildSoundManager(engine::Engine& engine, const SoundClips& clips);

void BuildSplashScene(engine::Engine& engine, const FrontEndSettings& settings);

} // namespace game

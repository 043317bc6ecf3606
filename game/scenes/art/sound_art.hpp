#pragma once
// The game's sounds, made in code: a dice rattle, a reward chime, a punishment buzz, a clue
// ping, a button click and a looping music track. Samples are mono floats in -1..1.
#include <vector>

#include "engine/audio/audio_clip.hpp"

namespace game::scene_art {

enum class SoundKind { Dice, Reward, Punishment, Clue, Click, Music };

// The volume of the sources that play effects (the die, the clicks, the reward, punishment and
// clue sounds). The music's source plays at its setting times 0.33, 0.066 by default, so the
// effects are set down to meet it: at the default volumes the music sits a few decibels under
// the effects while they sound.
inline constexpr float kEffectsVolume = 0.22f;

// `seconds` of the sound at `sampleRate`. Music loops without a seam: notes that ring past the
// end come back in at the start.
std::vector<float> Synthesize(SoundKind kind, int sampleRate, float seconds);
// The same as a clip's synthesizer.
engine::SoundSynthesizer SynthesizerOf(SoundKind kind);

} // namespace game::scene_art

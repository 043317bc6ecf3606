#pragma once
// The game's sounds, made in code: a dice rattle, a reward chime, a punishment buzz, a clue
// ping, a button click, a sting for a level won, a fanfare for the ending and a looping music
// track. Samples are mono floats in -1..1.
#include <cstddef>
#include <vector>

#include "engine/audio/audio_clip.hpp"

namespace game::scene_art {

enum class SoundKind { Dice, Reward, Punishment, Clue, Click, LevelWon, Ending, Music };

// `seconds` of the sound at `sampleRate`. Music loops without a seam: notes that ring past the
// end come back in at the start.
std::vector<float> Synthesize(SoundKind kind, int sampleRate, float seconds);
// Samples [first, first + count) of the music Synthesize makes (fewer at its end).
std::vector<float> SynthesizeMusicStretch(int sampleRate, float seconds, std::size_t first,
                                          std::size_t count);
// The same as a clip's synthesizers; only the music, long enough to hold up a frame, is also
// made a stretch at a time (null for the others).
engine::SoundSynthesizer SynthesizerOf(SoundKind kind);
engine::SoundStretchSynthesizer StretchSynthesizerOf(SoundKind kind);
// How high the sound's samples reach: its peaks are held under one ceiling (the click's under
// a lower one).
float PeakOf(SoundKind kind);

} // namespace game::scene_art

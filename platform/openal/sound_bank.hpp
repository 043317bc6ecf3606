#pragma once
// The game's sounds, made in code at start-up from their clips' names: a dice rattle, a
// reward chime, a punishment buzz, a clue ping, a button click and a looping music track.
// Samples are mono floats in -1..1.
#include <string_view>
#include <vector>

namespace platform::openal {

enum class SoundKind { Dice, Reward, Punishment, Clue, Click, Music, Other };

// The kind a clip's name asks for: "dice", "dice_roll" -> Dice; "click", "button_click" ->
// Click; names holding "reward", "punish", "clue" or "music" likewise; anything else Other.
SoundKind KindOfClip(std::string_view name);

// `seconds` of the sound at `sampleRate`. Music loops without a seam: notes that ring past the
// end come back in at the start.
std::vector<float> Synthesize(SoundKind kind, int sampleRate, float seconds);

} // namespace platform::openal

/*
 * Start calls whatever function `play` holds; left null, the cue stays silent.
 */
#include "game/audio/sound_cue.hpp"

namespace game {

void SoundCue::Start() {
  if (play)
    play();
}

} // namespace game

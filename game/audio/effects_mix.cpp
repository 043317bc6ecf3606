/*
 * Lowers the gain of the registered sources while several play at once, so that their summed peaks
 * stay near the level of the loudest alone. ShareEffectsHeadroom registers a source with the mix
 * beside the sound manager, and LateUpdate then adjusts every registered source.
 */
#include "game/audio/effects_mix.hpp"

#include <algorithm>

#include "engine/audio/audio_source.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "game/audio/sound_manager.hpp"

namespace game {

// Looks for the source first, so it never takes two slots; false means that no slot was free.
bool EffectsMix::Add(engine::AudioSource& source) {
  for (auto& slot : sources_) {
    if (slot == &source)
      return true;
  }
  for (auto& slot : sources_) {
    if (!slot) {
      slot = &source;
      source.SetGain(gain);
      return true;
    }
  }
  return false;
}

void EffectsMix::LateUpdate() {
  float sum = 0.0f;
  float highest = 0.0f;
  for (const auto& slot : sources_) {
    if (slot && slot->isPlaying()) {
      const float peak = std::clamp(slot->clip->peak, 0.0f, 1.0f);
      sum += peak;
      highest = std::max(highest, peak);
    }
  }
  // With gain 1 and peaks 1.0 and 0.5, the share is 1.0 / 1.5, about 0.67; a single source keeps
  // the full gain.
  const float share = sum > highest && sum > 0.0f ? gain * highest / sum : gain;
  const float rise = gain * engine().time.unscaledDeltaTime / std::max(recoverySeconds, 1e-3f);
  for (const auto& slot : sources_) {
    if (!slot)
      continue;
    const float now = slot->gain;
    // Drops at once, but climbs back by at most `rise` per update.
    const float next = share < now ? share : std::min(share, now + rise);
    if (next != now)
      slot->SetGain(next);
  }
}

void ShareEffectsHeadroom(engine::AudioSource& source) {
  if (!SoundManager::soundManager)
    return;
  if (auto* mix = SoundManager::soundManager->gameObject().GetComponent<EffectsMix>())
    mix->Add(source);
}

} // namespace game

/*
 * Stores the clamped listener volume and the pause flag, and forwards each change to the backend
 * if one is set.
 */
#include "engine/audio/audio_system.hpp"

#include <algorithm>

namespace engine {

void AudioSystem::SetListenerVolume(float v) {
  listenerVolume_ = std::clamp(v, 0.0f, 1.0f);
  if (backend_)
    backend_->SetListenerVolume(listenerVolume_);
}

void AudioSystem::SetPaused(bool paused) {
  paused_ = paused;
  if (backend_)
    backend_->SetPaused(paused);
}

} // namespace engine

/*
 * Keeps a source's play state and start time here and forwards plays, stops and levels to the
 * backend if one is set, so isPlaying() works without sound output.
 */
#include "engine/audio/audio_source.hpp"

#include <algorithm>
#include <string>

#include "engine/audio/audio_system.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"

namespace engine {

void AudioSource::Start() {
  if (playOnAwake && clip)
    Play();
}

void AudioSource::Play() {
  Engine& e = engine();
  playing_ = true;
  startedAt_ = e.time.unscaledTime;
  // Recorded even without a backend; a missing clip gives an empty name.
  e.audio.Record(
      PlayedSound{clip ? clip->name : std::string(), gameObject().name(), e.time.unscaledTime});
  if (auto* b = e.audio.backend())
    b->Play(*this);
}

void AudioSource::Stop() {
  playing_ = false;
  if (auto* b = engine().audio.backend())
    b->Stop(*this);
}

bool AudioSource::isPlaying() const {
  if (!playing_ || !clip)
    return false;
  if (loop)
    return true;
  // Unscaled, so a time scale of 0 doesn't prolong it: a 0.5 s clip started at 10.0 reads false
  // from 10.5.
  return engine().time.unscaledTime - startedAt_ < clip->length;
}

void AudioSource::SetVolume(float v) {
  volume_ = std::clamp(v, 0.0f, 1.0f);
  if (auto* b = engine().audio.backend())
    b->SetSourceVolume(*this, level());
}

void AudioSource::SetGain(float g) {
  gain = std::max(g, 0.0f);
  if (auto* b = engine().audio.backend())
    b->SetSourceVolume(*this, level());
}

// Runs from Engine::Unregister, before the component is freed.
void AudioSource::OnDetach() {
  if (auto* b = engine().audio.backend())
    b->Forget(*this);
}

} // namespace engine

#pragma once
#include "engine/audio/audio_clip.hpp"
#include "engine/core/component.hpp"

namespace engine {

// Plays one clip at a time; playing again cuts off what was playing.
class AudioSource : public Component {
public:
  AudioClipPtr clip;
  bool loop = false;
  bool playOnAwake = false;

  void Play();
  void Stop();
  bool isPlaying() const;
  float volume() const { return volume_; }
  void SetVolume(float v);
  double playStartedAt() const { return startedAt_; }

  void Start() override;

protected:
  void OnDetach() override;

private:
  float volume_ = 1.0f;
  bool playing_ = false;
  double startedAt_ = 0.0;
};

} // namespace engine

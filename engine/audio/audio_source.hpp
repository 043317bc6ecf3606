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
  // The channel's fixed make-up gain on the mixing desk, set where the source is made (it may
  // exceed 1): the source sounds at volume() x gain, times the listener's volume. The volume is
  // what settings change, from 0 to 1.
  float gain = 1.0f;

  void Play();
  void Stop();
  bool isPlaying() const;
  float volume() const { return volume_; }
  // What the output plays the clip at: volume() x gain.
  float level() const { return volume_ * gain; }
  void SetVolume(float v);
  // Changes the make-up gain of a playing source too.
  void SetGain(float g);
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

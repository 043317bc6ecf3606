#pragma once
// A sound backend that plays nothing but keeps what it was asked to play, and mixes it on
// demand the way the real output would: each source's clip from when it started (looping or
// not, cut off by a stop or the next play), at the source's level (volume x gain) times the
// listener's volume, each as it was set at every instant, summed. It measures what a stretch
// of play sounds like.
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_system.hpp"

namespace engine {
struct Time;
}

namespace platform {

class MixingAudio : public engine::AudioBackend {
public:
  // `clock` gives the instant of every call: the engine's unscaled time.
  explicit MixingAudio(const engine::Time& clock) : clock_(&clock) {}

  void Play(engine::AudioSource& source) override;
  void Stop(engine::AudioSource& source) override;
  void SetSourceVolume(engine::AudioSource& source, float level) override;
  void SetListenerVolume(float volume) override;
  void SetPaused(bool) override {}
  void Forget(engine::AudioSource& source) override;

  // The mono mix, at `sampleRate`, of the sources `include` accepts over [from, to) seconds of
  // unscaled time. Samples are not limited to -1..1: a mix that clips shows it.
  std::vector<float> Mix(double from, double to, int sampleRate,
                         const std::function<bool(const engine::AudioSource&)>& include) const;

private:
  struct Change {
    double time;
    float value;
  };
  struct Voice {
    const engine::AudioSource* source;
    std::shared_ptr<const std::vector<float>> samples;
    int sampleRate;
    bool loop;
    double start;
    double end; // when it was stopped or replaced; infinity while it plays
  };
  std::shared_ptr<const std::vector<float>> SamplesOf(const engine::AudioClipPtr& clip);
  static float ValueAt(const std::vector<Change>& changes, double time, float initial);
  static float SampleAt(const Voice& v, double at);
  void EndVoicesOf(const engine::AudioSource& source, double time);

  const engine::Time* clock_;
  std::vector<Voice> voices_;
  std::map<const engine::AudioSource*, std::vector<Change>> sourceVolumes_;
  std::vector<Change> listener_;
  std::map<const engine::AudioClip*, std::shared_ptr<const std::vector<float>>> made_;
  std::vector<engine::AudioClipPtr> keptClips_; // so a clip's address is never reused
};

} // namespace platform

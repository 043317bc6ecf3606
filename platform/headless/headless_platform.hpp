#pragma once
// The headless backend: no window, a fixed simulated frame time, silent audio that only keeps
// the engine's record of what played. Tests and the autoplay run on it.
#include <functional>

#include "engine/audio/audio_system.hpp"

namespace engine {
class Engine;
}

namespace platform {

class SilentAudio : public engine::AudioBackend {
public:
  void Play(engine::AudioSource&) override {}
  void Stop(engine::AudioSource&) override {}
  void SetSourceVolume(engine::AudioSource&, float) override {}
  void SetListenerVolume(float) override {}
  void SetPaused(bool) override {}
  void Forget(engine::AudioSource&) override {}
};

class HeadlessPlatform {
public:
  static constexpr double kFrameTime = 1.0 / 45.0;
  explicit HeadlessPlatform(engine::Engine& engine, double frameTime = kFrameTime);
  ~HeadlessPlatform();

  // Steps frames until `done` returns true or `maxSeconds` of simulated time have passed;
  // returns whether `done` held.
  bool RunUntil(const std::function<bool()>& done, double maxSeconds);
  void RunFor(double seconds);
  double frameTime() const { return frameTime_; }

private:
  engine::Engine& engine_;
  double frameTime_;
  SilentAudio audio_;
};

} // namespace platform

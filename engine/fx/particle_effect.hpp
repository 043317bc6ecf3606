#pragma once
// A burst of particles played on demand (the landing effects of the grounds).
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace engine {

class ParticleEffect : public Component {
public:
  float duration = 1.2f;
  int burstCount = 24;
  vec4 color{1.0f};
  float speed = 2.5f;

  void Play();
  void Stop() { playing_ = false; }
  bool isPlaying() const;
  int playCount() const { return playCount_; }
  double lastPlayTime() const { return startedAt_; } // game time
  // Seconds since the last play, for drawing.
  float age() const;

private:
  bool playing_ = false;
  int playCount_ = 0;
  double startedAt_ = 0.0;
};

} // namespace engine

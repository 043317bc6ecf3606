/*
 * Keeps no countdown: whether the effect plays follows from scaled game time since the last Play,
 * so it ends without a Stop call.
 */
#include "engine/fx/particle_effect.hpp"

#include "engine/core/engine.hpp"

namespace engine {

void ParticleEffect::Play() {
  playing_ = true;
  ++playCount_;
  startedAt_ = engine().time.time;
}

bool ParticleEffect::isPlaying() const {
  return playing_ && age() < duration;
}

float ParticleEffect::age() const {
  return static_cast<float>(engine().time.time - startedAt_);
}

} // namespace engine

#pragma once
// The die lands with weight: as its drop ends it squashes along the axis that points up (and
// sinks by as much, so its lowest face stays in the reading zone) and springs back, and a puff
// of dust leaves the platform. Reduce motion keeps the squash and leaves out the dust.
#include "engine/core/component.hpp"
#include "engine/fx/particle_effect.hpp"
#include "engine/tween/tweens.hpp"

namespace game {

class DieSquash : public engine::Component {
public:
  engine::ParticleEffect* dust = nullptr;
  float squash = 0.2f; // the share of its height the die gives up at the deepest
  float seconds = 0.24f;

  // The die has just started its drop of `dropSeconds` to its resting place.
  void Land(float dropSeconds, float restingHeight);
  // A new roll lifts the die: any squash under way ends, the die at its own size.
  void Cancel();
  bool isSquashing() const;

private:
  [[nodiscard]] engine::Sequence PuffAfter(float delay);
  engine::TweenHandle scale_;
  engine::TweenHandle sink_;
  engine::SequenceHandle puff_;
};

} // namespace game

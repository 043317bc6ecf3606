#pragma once
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace game {

// Turns a moving scenery object (the boat, a bird) to face the way it travels, easing round
// at the corners of its route instead of sliding sideways.
class FaceTravel : public engine::Component {
public:
  float turnDegreesPerSecond = 120.0f;

  void Start() override;
  void LateUpdate() override;

private:
  engine::vec3 last_{0.0f};
  float yaw_ = 0.0f;
  bool moved_ = false; // the first move turns it at once
};

} // namespace game

#pragma once
#include <cstdint>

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
  void Face(float yaw);
  engine::vec3 last_{0.0f};
  float yaw_ = 0.0f;
  bool moved_ = false; // the first move turns it at once
  // The turn last written: along a straight stretch the heading holds, and the rotation is
  // written again only when the yaw or the rotation itself has changed since.
  uint32_t writtenYaw_ = 0;
  engine::quat written_{0.0f, 0.0f, 0.0f, 0.0f}; // no rotation: nothing written yet
};

} // namespace game

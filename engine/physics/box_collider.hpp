#pragma once
// A box collider: solid (taps hit it) or a trigger (overlaps are reported each physics step).
// Switch it off with SetEnabled(false).
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/physics/geometry.hpp"

namespace engine {

class BoxCollider : public Component {
public:
  vec3 center{0.0f};
  vec3 size{1.0f};
  bool isTrigger = false;

  // The box in world space, oriented with its object.
  Obb WorldBox() const;

protected:
  void OnAttach() override;
  void OnDetach() override;
};

// Carries only whether the body is kinematic: nothing is simulated.
class RigidBody : public Component {
public:
  bool isKinematic = false;
};

} // namespace engine

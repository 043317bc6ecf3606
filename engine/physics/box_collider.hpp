#pragma once
// A box collider: solid (taps hit it) or a trigger (overlaps are reported each physics step).
// Switch it off with SetEnabled(false).
#include <cstdint>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/physics/geometry.hpp"

namespace engine {

class BoxCollider : public Component {
public:
  static constexpr uint8_t kTypeTag = 3; // Component::typeTag
  BoxCollider() { SetTypeTag(kTypeTag); }
  vec3 center{0.0f};
  vec3 size{1.0f};
  bool isTrigger = false;

  // The box in world space, oriented with its object.
  Obb WorldBox() const { return Box().box; }

protected:
  void OnAttach() override;
  void OnDetach() override;

private:
  friend class PhysicsSystem;
  // The world box, recomputed only when the object's world transform, the centre or the size
  // has changed; `stamp` changes with it and never repeats within an engine.
  struct BoxCache {
    uint64_t objectStamp = 0;
    vec3 center{0.0f};
    vec3 size{0.0f};
    Obb box;
    uint64_t stamp = 0;
    uint64_t checkedInRound = 0; // see Engine::transformRound
  };
  // What a trigger last found against the collider at one place of the physics list.
  struct OverlapMemo {
    const BoxCollider* other = nullptr;
    uint64_t ownStamp = 0;
    uint64_t otherStamp = 0;
    bool overlaps = false;
  };
  const BoxCache& Box() const;
  mutable BoxCache box_;
  // Whether a component of its object may have a trigger handler, as found in that round.
  uint64_t listensRound_ = 0;
  bool listens_ = true;
  std::vector<OverlapMemo> overlapMemo_; // a trigger's, one per place of the physics list
};

// Carries only whether the body is kinematic: nothing is simulated.
class RigidBody : public Component {
public:
  bool isKinematic = false;
};

} // namespace engine

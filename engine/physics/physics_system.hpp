#pragma once
#include <optional>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/geometry.hpp"

namespace engine {

class Engine;
class SceneObject;

struct RaycastHit {
  BoxCollider* collider = nullptr;
  float distance = 0.0f;
  vec3 point{0.0f};
};

class PhysicsSystem {
public:
  static constexpr int kMaxStepsPerFrame = 16;
  explicit PhysicsSystem(Engine& engine) : engine_(&engine) {
    colliders_.reserve(256);
    listeningSolids_.reserve(256);
  }

  // Runs the fixed steps that the frame's scaled time covers (frame step 3).
  void Step();
  // Nearest collider hit by the ray; triggers are skipped unless asked for.
  std::optional<RaycastHit> Raycast(const Ray& ray, bool hitTriggers = false) const;
  int stepsTaken() const { return stepsTaken_; }

  void Add(BoxCollider& c);
  void Remove(BoxCollider& c);
  const std::vector<BoxCollider*>& colliders() const { return colliders_; }

private:
  void FixedStep();
  void SendTriggerStay(SceneObject& to, BoxCollider& other);
  bool Listens(BoxCollider& c);
  // The next collider to pair the trigger with.
  size_t NextPartner(BoxCollider& trigger, size_t from);
  size_t NextQuietPartner(BoxCollider& trigger, size_t from, uint64_t round);
  void FindListeningSolids(uint64_t round);
  bool TriggerOverlaps(BoxCollider& trigger, const BoxCollider::BoxCache& own, size_t place,
                       const BoxCollider& other);
  Engine* engine_;
  std::vector<BoxCollider*> colliders_;
  std::vector<size_t> listeningSolids_; // places in colliders_, as found in that round
  uint64_t listeningSolidsRound_ = 0;
  int stepsTaken_ = 0;
};

} // namespace engine

#include "engine/physics/physics_system.hpp"

#include <algorithm>

#include "engine/core/engine.hpp"
#include "engine/physics/box_collider.hpp"

namespace engine {

Obb BoxCollider::WorldBox() const {
  const mat4 m = gameObject().WorldMatrix();
  Obb box;
  box.center = vec3(m * vec4(center, 1.0f));
  for (int i = 0; i < 3; ++i) {
    const vec3 axis = vec3(m[i]);
    const float len = glm::length(axis);
    box.axes[i] = len > 0.0f ? axis / len : vec3(i == 0, i == 1, i == 2);
    box.halfExtents[i] = 0.5f * size[i] * len;
  }
  return box;
}

void BoxCollider::OnAttach() {
  engine().physics.Add(*this);
}
void BoxCollider::OnDetach() {
  engine().physics.Remove(*this);
}

void PhysicsSystem::Add(BoxCollider& c) {
  colliders_.push_back(&c);
}

void PhysicsSystem::Remove(BoxCollider& c) {
  colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), &c), colliders_.end());
}

void PhysicsSystem::Step() {
  Time& t = engine_->time;
  int steps = 0;
  while (t.fixedTime + t.fixedDeltaTime <= t.time + 1e-9 && steps < kMaxStepsPerFrame) {
    t.fixedTime += t.fixedDeltaTime;
    ++steps;
    FixedStep();
  }
  // A long stall does not replay minutes of physics: the clock jumps ahead.
  if (steps == kMaxStepsPerFrame && t.fixedTime + t.fixedDeltaTime <= t.time) {
    t.fixedTime = t.time;
  }
  stepsTaken_ += steps;
}

namespace {
void SendTriggerStay(SceneObject& to, BoxCollider& other) {
  auto& list = to.components();
  for (size_t i = 0; i < list.size(); ++i) {
    Component& c = *list[i];
    if (c.isActiveAndEnabled())
      c.OnTriggerStay(other);
  }
}
} // namespace

void PhysicsSystem::FixedStep() {
  // FixedUpdate of every running component, then the trigger overlaps.
  engine_->FixedUpdateAll();
  for (size_t i = 0; i < colliders_.size(); ++i) {
    BoxCollider* trigger = colliders_[i];
    if (!trigger->isTrigger || !trigger->isActiveAndEnabled())
      continue;
    const Obb a = trigger->WorldBox();
    for (size_t j = 0; j < colliders_.size(); ++j) {
      BoxCollider* other = colliders_[j];
      if (other == trigger || !other->isActiveAndEnabled())
        continue;
      if (&other->gameObject() == &trigger->gameObject())
        continue;
      if (!Overlaps(a, other->WorldBox()))
        continue;
      SendTriggerStay(trigger->gameObject(), *other);
      if (!other->isTrigger)
        SendTriggerStay(other->gameObject(), *trigger);
    }
  }
}

std::optional<RaycastHit> PhysicsSystem::Raycast(const Ray& ray, bool hitTriggers) const {
  std::optional<RaycastHit> best;
  for (BoxCollider* c : colliders_) {
    if (!c->isActiveAndEnabled() || (c->isTrigger && !hitTriggers))
      continue;
    if (auto d = Intersect(ray, c->WorldBox()); d && (!best || *d < best->distance)) {
      best = RaycastHit{c, *d, ray.origin + ray.direction * *d};
    }
  }
  return best;
}

} // namespace engine

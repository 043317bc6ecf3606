#include "engine/physics/physics_system.hpp"

#include <algorithm>
#include <cstring>

#include "engine/core/component.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/geometry.hpp"

namespace engine {

namespace {
Obb ComputeWorldBox(const mat4& m, vec3 center, vec3 size) {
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

template <class T> bool Same(const T& a, const T& b) {
  // Bits, not values: a cache is stale when any bit changed (-0 for 0, a NaN for itself).
  return std::memcmp(&a, &b, sizeof(T)) == 0; // NOLINT(bugprone-suspicious-memory-comparison)
}

// Component::isActiveAndEnabled in line, for a collider on the physics list (always attached):
// the pair loop asks it of every collider at every step.
bool Live(const BoxCollider& c) {
  return c.enabled() && !c.isDestroyed() && c.gameObject().activeInHierarchy();
}
} // namespace

const BoxCollider::BoxCache& BoxCollider::Box() const {
  const SceneObject& o = gameObject();
  BoxCache& c = box_;
  const uint64_t round = o.engine().transformRound();
  if (round != 0 && c.checkedInRound == round)
    return c;
  c.checkedInRound = round;
  const uint64_t objectStamp = o.worldStamp();
  if (c.stamp != 0 && c.objectStamp == objectStamp && Same(c.center, center) && Same(c.size, size))
    return c;
  c.objectStamp = objectStamp;
  c.center = center;
  c.size = size;
  c.box = ComputeWorldBox(o.WorldMatrix(), center, size);
  c.stamp = o.engine().NextTransformStamp();
  return c;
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

// Only game code ends the transform round: components known to have no handler are passed by.
void PhysicsSystem::SendTriggerStay(SceneObject& to, BoxCollider& other) {
  auto& list = to.components();
  for (size_t i = 0; i < list.size(); ++i) {
    Component& c = *list[i];
    if (c.noTriggerStay_ || !c.isActiveAndEnabled())
      continue;
    engine_->EndTransformRound(); // the handler may move anything
    c.OnTriggerStay(other);
  }
}

// NOTE: a pair whose two boxes are what they were at the last step overlaps as it did then, so
// the separating-axis test runs only for pairs where something moved, turned or resized.
bool PhysicsSystem::TriggerOverlaps(BoxCollider& trigger, const BoxCollider::BoxCache& own,
                                    size_t place, const BoxCollider& other) {
  const BoxCollider::BoxCache& box = other.Box();
  if (trigger.overlapMemo_.size() < colliders_.size())
    trigger.overlapMemo_.resize(colliders_.size());
  BoxCollider::OverlapMemo& m = trigger.overlapMemo_[place];
  if (m.other != &other || m.ownStamp != own.stamp || m.otherStamp != box.stamp) {
    m.other = &other;
    m.ownStamp = own.stamp;
    m.otherStamp = box.stamp;
    m.overlaps = Overlaps(own.box, box.box);
  }
  return m.overlaps;
}

// A component whose handler was never called may have one; the base marks those that do not.
bool PhysicsSystem::Listens(BoxCollider& c) {
  const uint64_t round = engine_->transformRound();
  if (round != 0 && c.listensRound_ == round)
    return c.listens_;
  c.listensRound_ = round;
  c.listens_ = false;
  for (const auto& component : c.gameObject().components()) {
    if (!component->noTriggerStay_) {
      c.listens_ = true;
      break;
    }
  }
  return c.listens_;
}

// NOTE: a pair whose messages nobody would handle is not tested: nothing could tell. A trigger
// nobody listens to is paired only with the solid colliders that have listeners, found once a
// round, so a die's face triggers cost nothing while only the reading zone listens.
inline size_t PhysicsSystem::NextPartner(BoxCollider& trigger, size_t from) {
  const uint64_t round = engine_->transformRound();
  if (round != 0 && trigger.listensRound_ == round && trigger.listens_)
    return from; // known to listen in this round: every collider is a partner
  return NextQuietPartner(trigger, from, round);
}

size_t PhysicsSystem::NextQuietPartner(BoxCollider& trigger, size_t from, uint64_t round) {
  if (Listens(trigger))
    return from;
  if (round == 0 || listeningSolidsRound_ != round)
    FindListeningSolids(round);
  auto it = std::lower_bound(listeningSolids_.begin(), listeningSolids_.end(), from);
  return it == listeningSolids_.end() ? colliders_.size() : *it;
}

void PhysicsSystem::FindListeningSolids(uint64_t round) {
  listeningSolidsRound_ = round;
  listeningSolids_.clear();
  for (size_t j = 0; j < colliders_.size(); ++j) {
    if (!colliders_[j]->isTrigger && Listens(*colliders_[j]))
      listeningSolids_.push_back(j);
  }
}

void PhysicsSystem::FixedStep() {
  // FixedUpdate of every running component, then the trigger overlaps.
  engine_->FixedUpdateAll();
  engine_->BeginTransformRound();
  for (size_t i = 0; i < colliders_.size(); ++i) {
    BoxCollider* trigger = colliders_[i];
    if (!trigger->isTrigger || !Live(*trigger))
      continue;
    // A copy, taken when a pair first needs it (before any handler of this trigger's pairs
    // runs): a handler may move the trigger, which is seen at the next step.
    std::optional<BoxCollider::BoxCache> own;
    for (size_t j = NextPartner(*trigger, 0); j < colliders_.size();
         j = NextPartner(*trigger, j + 1)) {
      BoxCollider* other = colliders_[j];
      if (other == trigger)
        continue;
      if (!Live(*other) || &other->gameObject() == &trigger->gameObject())
        continue;
      if (!own)
        own = trigger->Box();
      if (!TriggerOverlaps(*trigger, *own, j, *other))
        continue;
      SendTriggerStay(trigger->gameObject(), *other);
      if (!other->isTrigger)
        SendTriggerStay(other->gameObject(), *trigger);
      if (engine_->transformRound() == 0)
        engine_->BeginTransformRound();
    }
  }
  engine_->EndTransformRound();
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

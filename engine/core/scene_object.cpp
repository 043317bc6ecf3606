/*
 * Keeps a tree of objects, each owning its children and components, and works out from it whether
 * an object is active and where it stands in the world. An activity change is written through the
 * subtree first, and only then does the engine run enable or disable hooks. World transforms are
 * computed on demand: a query climbs towards the root, reuses a cached result whose inputs are
 * unchanged, and otherwise recomputes it under a new stamp, which makes the caches below stale
 * without visiting them.
 */
#include "engine/core/scene_object.hpp"

#include <cassert>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/engine.hpp"

namespace engine {

SceneObject::SceneObject(Engine& engine, std::string name)
    : engine_(&engine), name_(std::move(name)) {}

SceneObject::~SceneObject() {
  // Children go first, then the components in reverse order of attachment.
  children_.clear();
  // Popped one by one because clear() promises no order; a component being destroyed still has
  // those attached before it.
  while (!components_.empty())
    components_.pop_back();
}

void SceneObject::RefreshActiveInHierarchy() {
  const bool now = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
  if (now == activeInHierarchy_)
    return; // the subtree below already agrees
  activeInHierarchy_ = now;
  for (auto& c : components_)
    engine_->RefreshRunnable(*c);
  for (auto& c : children_)
    c->RefreshActiveInHierarchy();
}

void SceneObject::SetActive(bool value) {
  if (activeSelf_ == value)
    return;
  // Hooks follow the state in the hierarchy, not the object's own flag: switching on a child of an
  // inactive parent gives false before and after, so none run.
  const bool was = activeInHierarchy();
  activeSelf_ = value;
  RefreshActiveInHierarchy();
  const bool now = activeInHierarchy();
  if (was == now || engine_->isBuildingScene())
    return;
  if (now) {
    engine_->RunEnableHooks(*this);
  } else {
    engine_->RunDisableHooks(*this);
  }
}

SceneObject* SceneObject::GetChild(size_t index) const {
  return index < children_.size() ? children_[index].get() : nullptr;
}

SceneObject* SceneObject::FindChild(std::string_view name) const {
  for (auto& c : children_) {
    if (c->name_ == name)
      return c.get();
  }
  return nullptr;
}

// Depth first in child order: with children A and B, a match below A is returned before B itself
// is looked at.
SceneObject* SceneObject::FindDescendant(std::string_view name) const {
  for (auto& c : children_) {
    if (c->name_ == name)
      return c.get();
    if (SceneObject* d = c->FindDescendant(name))
      return d;
  }
  return nullptr;
}

SceneObject& SceneObject::CreateChild(std::string name) {
  auto child = std::make_unique<SceneObject>(*engine_, std::move(name));
  child->parent_ = this;
  child->activeInHierarchy_ = activeInHierarchy_;
  SceneObject& ref = *child;
  children_.push_back(std::move(child));
  return ref;
}

bool SceneObject::IsDescendantOf(const SceneObject& ancestor) const {
  for (const SceneObject* o = parent_; o; o = o->parent_) {
    if (o == &ancestor)
      return true;
  }
  return false;
}

void SceneObject::Attach(std::unique_ptr<Component> c) {
  // Stays valid after the move below, since only the pointer changes hands.
  Component& ref = *c;
  ref.owner_ = this;
  ref.engine_ = engine_;
  components_.push_back(std::move(c));
  engine_->Register(ref);
  if (!engine_->isBuildingScene() && activeInHierarchy())
    engine_->EnableComponent(ref);
}

mat4 SceneObject::LocalMatrix() const {
  mat4 m = glm::translate(mat4(1.0f), localPosition);
  m *= glm::mat4_cast(localRotation);
  return glm::scale(m, localScale);
}

namespace {
// Bit for bit: a value written back unchanged keeps the cache, and -0 differs from 0.
template <class T> bool Same(const T& a, const T& b) {
  // Bits, not values: a cache is stale when any bit changed (-0 for 0, a NaN for itself).
  return std::memcmp(&a, &b, sizeof(T)) == 0; // NOLINT(bugprone-suspicious-memory-comparison)
}
} // namespace

// Expects the parent's cache to be brought up to date first: a moved ancestor shows only through
// the parent's new stamp. Stamp 0 means nothing has been computed yet.
bool SceneObject::WorldIsCurrent(const WorldCache* parent) const {
  const WorldCache& c = world_;
  return c.stamp != 0 && c.parent == parent_ && (!parent || parent->stamp == c.parentStamp) &&
         Same(c.local, static_cast<const LocalTransform&>(*this));
}

// NOTE: the products are the ones an uncached walk up the parents makes, in the same order, so
// a cached value is bit for bit the value it replaces.
const SceneObject::WorldCache& SceneObject::World() const {
  WorldCache& c = world_;
  const uint64_t round = engine_->transformRound();
  // In a non-zero round the first check stands for the rest, so a local change made after it goes
  // unseen here until the round changes. Round 0 checks on every call.
  if (round != 0 && c.checkedInRound == round)
    return c;
  c.checkedInRound = round;
  const WorldCache* parent = parent_ ? &parent_->World() : nullptr;
  if (WorldIsCurrent(parent))
    return c;
  c.local = *this;
  c.parent = parent_;
  c.parentStamp = parent ? parent->stamp : 0;
  const mat4 local = LocalMatrix();
  c.world = parent ? parent->world * local : local;
  c.worldRotation = parent ? parent->worldRotation * localRotation : localRotation;
  // Multiplied per axis, ignoring rotation: 2 on the parent's x and 3 here give 6, however the
  // object is turned.
  c.lossyScale = parent ? parent->lossyScale * localScale : localScale;
  c.stamp = engine_->NextTransformStamp();
  return c;
}

mat4 SceneObject::WorldMatrix() const {
  return World().world;
}

vec3 SceneObject::WorldPosition() const {
  // Reads localPosition directly, so this object's own matrix is not needed and a new position
  // shows even within a round.
  return parent_ ? vec3(parent_->World().world * vec4(localPosition, 1.0f)) : localPosition;
}

quat SceneObject::WorldRotation() const {
  return World().worldRotation;
}

vec3 SceneObject::LossyScale() const {
  return World().lossyScale;
}

const mat4& SceneObject::InverseWorldMatrix() const {
  const WorldCache& c = World();
  if (!inverseWorld_)
    inverseWorld_ = std::make_unique<InverseWorld>();
  InverseWorld& inverse = *inverseWorld_;
  // Inverted only when asked for, and once per stamp, so repeated calls on an unmoved object cost
  // no inversion.
  if (inverse.stamp != c.stamp) {
    inverse.matrix = glm::inverse(c.world);
    inverse.stamp = c.stamp;
  }
  return inverse.matrix;
}

void SceneObject::SetWorldPosition(vec3 p) {
  // With an unrotated parent at x = 10 and scale 2, a world x of 14 is stored as (14 - 10) / 2 =
  // 2.
  localPosition = parent_ ? vec3(parent_->InverseWorldMatrix() * vec4(p, 1.0f)) : p;
}

void SceneObject::SetWorldRotation(quat q) {
  localRotation = parent_ ? glm::inverse(parent_->WorldRotation()) * q : q;
}

vec3 SceneObject::Forward() const {
  return WorldRotation() * vec3(0.0f, 0.0f, -1.0f);
}

} // namespace engine

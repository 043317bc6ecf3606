#pragma once
// A node of the scene: name, active flag, parent and ordered children, a transform and an
// ordered list of owned components.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"

namespace engine {

class Engine;

// An object's own place, turn and size, as its parent sees them: one block of 40 bytes, so a
// cached world transform is checked against all three in one comparison.
struct LocalTransform {
  vec3 localPosition{0.0f};
  quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
  vec3 localScale{1.0f};
};

// A `Ref` to a scene object reads null once its components' OnDestroy has run as it goes.
// Scene objects live in the object pool, side by side in the order they were made.
class SceneObject : public RefTarget, public object_pool::Pooled, public LocalTransform {
public:
  SceneObject(Engine& engine, std::string name);
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;
  ~SceneObject();

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  Engine& engine() const { return *engine_; }

  // ---- activation ----
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Runs OnEnable/OnDisable (and a first Awake) of the affected components at once.
  void SetActive(bool value);

  // ---- hierarchy ----
  SceneObject* parent() const { return parent_; }
  const std::vector<std::unique_ptr<SceneObject>>& children() const { return children_; }
  size_t childCount() const { return children_.size(); }
  SceneObject* GetChild(size_t index) const;
  SceneObject* FindChild(std::string_view name) const;      // direct children
  SceneObject* FindDescendant(std::string_view name) const; // depth first
  SceneObject& CreateChild(std::string name);
  bool IsDescendantOf(const SceneObject& ancestor) const;

  // ---- components ----
  template <class T, class... Args> T& AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    Attach(std::move(c));
    return ref;
  }
  template <class T> T* GetComponent() const {
    for (auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->isDestroyed())
        return t;
    }
    return nullptr;
  }
  template <class T> T* GetComponentInChildren() const {
    if (auto* t = GetComponent<T>())
      return t;
    for (auto& ch : children_) {
      if (auto* t = ch->GetComponentInChildren<T>())
        return t;
    }
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // ---- transform ----
  // localPosition, localRotation and localScale (LocalTransform) are public fields. The world
  // values are cached: a read recomputes them only when these fields, or an ancestor's, have
  // changed since the last read (so set them freely).
  // NOTE: these and the parent come first: with the object's start on a cache line (the object
  // pool's blocks are), what a tween or a transform read needs is one line.

private:
  SceneObject* parent_ = nullptr;

public:
  mat4 LocalMatrix() const;
  mat4 WorldMatrix() const;
  vec3 WorldPosition() const;
  quat WorldRotation() const;
  vec3 LossyScale() const;
  void SetWorldPosition(vec3 p);
  void SetWorldRotation(quat q);
  vec3 localEulerAngles() const { return EulerFromQuat(localRotation); }
  void SetLocalEulerAngles(vec3 degrees) { localRotation = QuatFromEuler(degrees); }
  vec3 Forward() const; // local -z in world space
  // Changes whenever the world transform does (never repeats within an engine): a cache of
  // something derived from it, like a collider's world box, is valid while this holds.
  uint64_t worldStamp() const { return World().stamp; }

  bool isPendingDestroy() const { return pendingDestroy_; }
  bool persistent() const { return persistent_; }

private:
  friend class Engine;
  void Attach(std::unique_ptr<Component> c);
  void PropagateActivation(bool nowActive);
  void RefreshActiveInHierarchy();
  void ForgetRefs() {
    ExpireRefs();
  } // its tweens die with it // this object and its subtree, after a change of activeSelf

  // The world transform and the local values and parent it was computed from.
  struct WorldCache {
    LocalTransform local;
    const SceneObject* parent = nullptr;
    uint64_t parentStamp = 0;
    uint64_t stamp = 0; // 0: not computed yet
    uint64_t checkedInRound = 0;
    mat4 world{1.0f};
    quat worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
    vec3 lossyScale{1.0f};
  };
  // The inverse of the world matrix, made when a child is first placed in world space and kept
  // while `stamp` is the world's: only the few parents of such children have one, so it lives
  // apart from the object and leaves the object's size to what every object needs.
  struct InverseWorld {
    uint64_t stamp = 0;
    mat4 matrix{1.0f};
  };
  const WorldCache& World() const;
  const mat4& InverseWorldMatrix() const;
  bool WorldIsCurrent(const WorldCache* parent) const;

  Engine* engine_;
  std::string name_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true; // active itself and every ancestor active
  bool pendingDestroy_ = false;
  bool persistent_ = false;
  uint32_t destroyQueuePlace_ = Component::kNoPlace;
  std::vector<std::unique_ptr<SceneObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  mutable WorldCache world_;
  mutable std::unique_ptr<InverseWorld> inverseWorld_;
};

} // namespace engine

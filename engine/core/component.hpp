#pragma once
// Base of every behaviour attached to a scene object. All hooks are optional overrides; the
// engine calls them in the order documented in Engine::Step.
#include <cassert>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object_pool.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/sequence.hpp"

namespace engine {

class BoxCollider;
class Engine;
class SceneObject;

// A `Ref` to a component reads null from the moment its OnDestroy has run. Components live in
// the object pool, so the ones a scene makes in a row lie side by side for the frame's passes.
class Component : public RefTarget, public object_pool::Pooled {
public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component();

  // ---- hooks ----
  // The base Update, LateUpdate, FixedUpdate and OnTriggerStay only note that the component
  // has none, so the engine stops calling it there; overrides must not call them.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() { noUpdate_ = true; }
  virtual void LateUpdate() { noLateUpdate_ = true; }
  virtual void FixedUpdate() { noFixedUpdate_ = true; }
  virtual void OnTriggerStay(BoxCollider& /*other*/) { noTriggerStay_ = true; }
  virtual void OnPointerDown() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  SceneObject& gameObject() const { return *owner_; }
  Engine& engine() const {
    assert(engine_ && "this component is not attached: add it with SceneObject::AddComponent");
    return *engine_;
  }
  bool enabled() const { return enabled_; }
  void SetEnabled(bool value);
  bool isActiveAndEnabled() const;
  bool isDestroyed() const { return destroyed_; }
  // A small number a subsystem gives the kinds of component it looks for among an object's
  // many times a frame (the interface's graphics and rectangles in a hit test), to find them
  // without a cast; 0 for every other kind.
  uint8_t typeTag() const { return typeTag_; }

  // ---- timed sequences owned by this component ----
  SequenceHandle StartCoroutine(Sequence sequence);
  void StopCoroutine(SequenceHandle handle);
  void StopAllCoroutines();

  // ---- delayed invocation by name ----
  // Methods are registered once (usually in the constructor) and then run by name after a
  // delay on the game clock, like the sound that follows a dice roll.
  void RegisterInvokable(std::string name, std::function<void()> method);
  void Invoke(std::string_view name, float delaySeconds);
  void CancelInvoke(std::string_view name);

protected:
  void SetTypeTag(uint8_t tag) { typeTag_ = tag; }
  // Engine-internal: a component that a subsystem must know about (colliders, canvases,
  // cameras) registers itself here and leaves in OnDetach.
  virtual void OnAttach() {}
  virtual void OnDetach() {}

private:
  friend class SceneObject;
  friend class Engine;
  friend class Scheduler;
  friend class PhysicsSystem;
  void ForgetSlots() { ExpireRefs(); } // every Ref and slot pointing here reads null

  // Places in the engine's lists, so that leaving them costs the same at any scene size.
  static constexpr uint32_t kNoPlace = UINT32_MAX;
  enum HookList : uint8_t {
    kStartList,
    kUpdateList,
    kLateUpdateList,
    kFixedUpdateList,
    kHookLists
  };
  // NOTE: what a frame's hook pass and a hook read (the flags, the engine, the owner) come
  // first, on the component's first cache line with its virtual table pointer; the places in
  // the engine's lists and the invokable methods, read when it joins or leaves, come after.
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false; // OnEnable ran and OnDisable has not yet
  bool destroyed_ = false;
  bool noUpdate_ = false; // set by the base hooks: nothing to call
  bool noLateUpdate_ = false;
  bool noFixedUpdate_ = false;
  bool noTriggerStay_ = false;
  uint8_t typeTag_ = 0;
  SceneObject* owner_ = nullptr;
  Engine* engine_ = nullptr; // its owner's, kept here so a hook reaches it in one step

  uint32_t registryPlace_ = kNoPlace;
  uint32_t hookPlace_[kHookLists] = {kNoPlace, kNoPlace, kNoPlace, kNoPlace};
  uint32_t destroyQueuePlace_ = kNoPlace;
  uint32_t liveSequences_ = 0; // sequences and delayed invocations it owns that still run
  std::vector<std::pair<std::string, std::function<void()>>> invokables_;
};

// A static slot such as `GameController::Instance`: it forgets its component when that
// component is destroyed (from the moment its OnDestroy has run), so a slot never points at an
// object of an unloaded scene. Declare slots `static thread_local`: an engine and its scenes
// belong to one thread, so games on other threads (the balance simulator) keep slots of their
// own.
template <class T> class InstanceSlot {
public:
  InstanceSlot() = default;
  InstanceSlot(const InstanceSlot&) = delete;
  InstanceSlot& operator=(T* c) {
    ref_ = c;
    return *this;
  }
  T* get() const { return ref_.get(); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return static_cast<bool>(ref_); }
  bool operator==(const T* other) const { return get() == other; }
  void reset() { ref_.reset(); }

private:
  Ref<T> ref_;
};

} // namespace engine

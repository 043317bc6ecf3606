#pragma once
// The one object that owns every subsystem of the engine. A frame (`Step`) runs, in order:
//  1. time: deltaTime = dt x timeScale, unscaled time kept too; frame count + 1;
//  2. work posted to the main thread (service callbacks) in an earlier frame; then input:
//     UI first, else a ray into the scene (OnPointerDown);
//  3. physics steps of 0.02 s of scaled time (none while the time scale is 0): FixedUpdate,
//     then OnTriggerStay for every collider overlapping a trigger;
//  4. Start of components that have not started;  5. Update;
//  6. sequences and delayed invocations whose wait is over, in start order;
//  7. tweens;  8. LateUpdate;  9. render (when a renderer is attached);
// 10. end of frame: deferred destroys, a pending scene load, then preferences flushed.
//
// This header is the core only: the frame, the component registry, time and randomness. Every
// other subsystem is a reference field whose type is only declared here: a file that uses
// `engine.ui` includes "engine/ui/ui_system.hpp", one that builds objects includes
// "engine/core/scene_object.hpp", and a header that only passes an Engine& along declares
// `class Engine;` instead of including this one.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/hook_list.hpp"
#include "engine/core/random.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/time.hpp"
#include "engine/prefs/preference_store.hpp"
#include "engine/ui/safe_area.hpp"

namespace engine {

class AudioSystem;
class Camera;
class CameraRegistry;
class Haptics;
class Input;
class Log;
class MainThreadQueue;
class MeshExploder;
class NetworkStatus;
class PhysicsSystem;
class Renderer;
class Scheduler;
class SceneManager;
class SceneObject;
class Tweens;
class UiSystem;
class UrlOpener;

struct EngineConfig {
  uint64_t seed = 1;
  std::unique_ptr<PreferenceStore> prefs; // in-memory store when empty
  int screenWidth = 1080;
  int screenHeight = 1920;
  ScreenInsets safeAreaInsets; // a notch, rounded corners (engine/ui/safe_area.hpp)
  // The environment variable whose "on" or "off" forces the network (engine/net/
  // reachability.hpp); none: the system is always asked.
  const char* networkSwitch = nullptr;
};

class Engine {
public:
  explicit Engine(EngineConfig config = {});
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
  ~Engine();

  void Step(double dt);

  // ---- subsystems ----
  Time time;
  Random random;

private:
  // Owns the subsystems below; made before them, so each reference is bound to a live one.
  struct Subsystems;
  std::unique_ptr<Subsystems> subsystems_;

public:
  Log& log;
  Scheduler& sequences;
  Tweens& tweens;
  PhysicsSystem& physics;
  Input& input;
  Haptics& haptics; // the device's vibration motor, where the platform gives one
  UiSystem& ui;
  AudioSystem& audio;
  CameraRegistry& cameras;
  SceneManager& scenes;
  MainThreadQueue& mainThread;
  NetworkStatus& network;
  UrlOpener& urls;
  PreferenceStore& prefs() { return *prefs_; }
  void SetPreferenceStore(std::unique_ptr<PreferenceStore> store);

  Renderer* renderer = nullptr;
  // The scene's mesh-exploding effect: the first MeshExploder to wake, while it lives.
  Ref<MeshExploder> meshExploder;
  // The host of the outside services (advertisements, analytics), while it lives: one per
  // engine, surviving scene loads. The services layer reads it as its own type.
  Ref<Component> serviceHost;
  int targetFrameRate = -1; // Application.targetFrameRate: paces the platform loop
  int screenWidth = 1080;
  int screenHeight = 1920;
  // What a notch, a cut-out and rounded corners take from each edge, in screen pixels: the
  // platform sets it (a window may simulate one), the interface lays out inside the rest.
  ScreenInsets safeAreaInsets;
  ScreenRect SafeArea() const { return SafeAreaOf(screenWidth, screenHeight, safeAreaInsets); }

  // ---- objects ----
  // A new root object of the scene being built or played.
  SceneObject& CreateObject(std::string name);
  void Destroy(SceneObject& object);  // at the end of the frame
  void Destroy(Component& component); // at the end of the frame
  void DontDestroyOnLoad(SceneObject& root);
  SceneObject* Find(std::string_view name) const; // depth first over every root
  template <class T> T* FindObjectOfType() const {
    for (Component* c : components_) {
      if (c == nullptr || c->isDestroyed())
        continue;
      if (auto* t = dynamic_cast<T*>(c))
        return t;
    }
    return nullptr;
  }
  const std::vector<std::unique_ptr<SceneObject>>& sceneRoots() const { return sceneRoots_; }
  const std::vector<std::unique_ptr<SceneObject>>& persistentRoots() const {
    return persistentRoots_;
  }
  bool isBuildingScene() const { return building_; }

  // The camera taps and the fly-in of pop-ups look through: the first enabled main camera.
  Camera* mainCamera() const;

  // A counter that only grows, for ordering events within a run.
  uint64_t NextStamp() { return ++stamp_; }
  // Stamps of cached world transforms (SceneObject::worldStamp).
  uint64_t NextTransformStamp() { return ++transformStamp_; }
  // While no game code runs (the physics layer's trigger tests), a world transform read once
  // is current for the rest of the round and is not checked against its parents again.
  // Between rounds (0) every read checks.
  uint64_t transformRound() const { return transformRound_; }
  void BeginTransformRound() { transformRound_ = ++transformStamp_; }
  void EndTransformRound() { transformRound_ = 0; }

  // Loads the named scene now, outside any frame (start-up, tests).
  void LoadSceneNow(std::string_view name);

private:
  friend class SceneObject;
  friend class Component;
  friend class PhysicsSystem;
  void FixedUpdateAll();
  void Register(Component& c);
  void AwakenObject(SceneObject& o);
  void RunEnableHooks(SceneObject& o); // Awake once, then OnEnable, subtree
  void RunDisableHooks(SceneObject& o);
  void EnableComponent(Component& c);
  void DisableComponent(Component& c);
  void StartPending();
  void UpdateAll();
  void LateUpdateAll();
  void FinishFrame();
  void DestroyQueuedComponents();
  void DestroyQueuedObjects();
  void DestroyNow(SceneObject& o);
  void Unregister(Component& c);
  void PerformSceneLoad(int entryIndex);
  void CompactComponents();
  void LeaveHookList(Component& c, Component::HookList list);
  void RefreshRunnable(Component& c); // after a change of its active-and-enabled state
  template <class Call>
  void RunHookList(Component::HookList list, bool Component::*none, Call call);

  std::unique_ptr<PreferenceStore> prefs_;
  std::vector<std::unique_ptr<SceneObject>> sceneRoots_;
  std::vector<std::unique_ptr<SceneObject>> persistentRoots_;
  std::vector<Component*> components_; // creation order; null once destroyed
  // Per hook, in creation order, the components it may still be called on (those yet to
  // start; those whose Update, LateUpdate, FixedUpdate is not the base's); null once they leave.
  HookList hookLists_[Component::kHookLists];
  std::vector<SceneObject*> destroyQueue_;
  std::vector<Component*> componentDestroyQueue_;
  bool building_ = false;
  uint64_t stamp_ = 0;
  uint64_t transformStamp_ = 0;
  uint64_t transformRound_ = 0;
  bool componentsDirty_ = false;
};

} // namespace engine

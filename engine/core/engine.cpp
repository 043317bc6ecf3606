#include "engine/core/engine.hpp"

#include <algorithm>
#include <cassert>

#include "engine/audio/audio_system.hpp"
#include "engine/camera/camera_registry.hpp"
#include "engine/core/main_thread_queue.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/scheduler.hpp"
#include "engine/input/haptics.hpp"
#include "engine/input/input.hpp"
#include "engine/log/log.hpp"
#include "engine/net/reachability.hpp"
#include "engine/net/url_opener.hpp"
#include "engine/physics/physics_system.hpp"
#include "engine/prefs/preference_store.hpp"
#include "engine/render/renderer.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine {

// In the order they are made and, backwards, torn down.
struct Engine::Subsystems {
  Subsystems(Engine& engine, const Time& time, const char* networkSwitch)
      : sequences(time), tweens(engine), physics(engine), input(engine), ui(engine),
        network(log, networkSwitch), urls(log) {}
  Log log;
  Scheduler sequences;
  Tweens tweens;
  PhysicsSystem physics;
  Input input;
  Haptics haptics;
  UiSystem ui;
  AudioSystem audio;
  CameraRegistry cameras;
  SceneManager scenes;
  MainThreadQueue mainThread;
  NetworkStatus network;
  UrlOpener urls;
};

Engine::Engine(EngineConfig config)
    : random(config.seed),
      subsystems_(std::make_unique<Subsystems>(*this, time, config.networkSwitch)),
      log(subsystems_->log), sequences(subsystems_->sequences), tweens(subsystems_->tweens),
      physics(subsystems_->physics), input(subsystems_->input), haptics(subsystems_->haptics),
      ui(subsystems_->ui), audio(subsystems_->audio), cameras(subsystems_->cameras),
      scenes(subsystems_->scenes), mainThread(subsystems_->mainThread),
      network(subsystems_->network), urls(subsystems_->urls), screenWidth(config.screenWidth),
      screenHeight(config.screenHeight), safeAreaInsets(config.safeAreaInsets) {
  prefs_ = config.prefs ? std::move(config.prefs) : std::make_unique<MemoryPreferenceStore>(log);
  scenes.log_ = &log;
  components_.reserve(4096);
  for (int k = 0; k < Component::kHookLists; ++k) {
    hookLists_[k].Reserve(4096);
  }
  destroyQueue_.reserve(64);
  componentDestroyQueue_.reserve(64);
}

Engine::~Engine() {
  // Tear the scene down while every subsystem still exists. DestroyNow takes each root out
  // of its list, so the lists are emptied from the back rather than iterated.
  while (!sceneRoots_.empty())
    DestroyNow(*sceneRoots_.back());
  while (!persistentRoots_.empty())
    DestroyNow(*persistentRoots_.back());
  if (prefs_ && prefs_->IsDirty())
    prefs_->Flush();
}

Camera* Engine::mainCamera() const {
  return cameras.mainCamera();
}

void Engine::SetPreferenceStore(std::unique_ptr<PreferenceStore> store) {
  assert(store && "SetPreferenceStore needs a store");
  prefs_ = std::move(store);
}

// ---- frame ----

void Engine::Step(double dt) {
  if (dt < 0.0)
    dt = 0.0;
  time.frameCount += 1;
  time.unscaledDeltaTime = static_cast<float>(dt);
  time.deltaTime = static_cast<float>(dt * time.timeScale);
  time.unscaledTime += dt;
  time.time += dt * time.timeScale;

  ui.LayoutIfScreenChanged();
  // Work posted to the main thread runs before this frame's input, so whatever a tap or a
  // click posts waits for the next frame.
  mainThread.Drain();
  input.ProcessEvents();
  physics.Step();
  StartPending();
  UpdateAll();
  sequences.ResumeReady();
  tweens.Advance(time.deltaTime);
  LateUpdateAll();
  if (renderer)
    renderer->Render(*this);
  FinishFrame();
}

void Engine::StartPending() {
  HookList& list = hookLists_[Component::kStartList];
  const size_t n = list.size(); // added by a Start: not before the next frame
  for (size_t i = list.NextRunnable(0, n); i < n; i = list.NextRunnable(i + 1, n)) {
    Component* c = list.at(i);
    if (c && c->awoken_ && c->isActiveAndEnabled()) {
      c->started_ = true;
      LeaveHookList(*c, Component::kStartList);
      c->Start();
    }
  }
}

// One pass in creation order over the components whose hook may do something; a component
// whose hook turns out to be the base's leaves the list. The list's bit says the component is
// active and enabled, so the pass reads nothing of its object.
template <class Call>
void Engine::RunHookList(Component::HookList which, bool Component::*none, Call call) {
  HookList& list = hookLists_[which];
  const size_t n = list.size();
  for (size_t i = list.NextRunnable(0, n); i < n; i = list.NextRunnable(i + 1, n)) {
    Component* c = list.at(i);
    assert(c && c->isActiveAndEnabled() && "a hook list's bit is out of date");
    if (!c->started_)
      continue;
    call(*c);
    if (list.at(i) == c && c->*none)
      LeaveHookList(*c, which);
  }
}

void Engine::UpdateAll() {
  RunHookList(Component::kUpdateList, &Component::noUpdate_, [](Component& c) { c.Update(); });
}

void Engine::FixedUpdateAll() {
  RunHookList(Component::kFixedUpdateList, &Component::noFixedUpdate_,
              [](Component& c) { c.FixedUpdate(); });
}

void Engine::LateUpdateAll() {
  RunHookList(Component::kLateUpdateList, &Component::noLateUpdate_,
              [](Component& c) { c.LateUpdate(); });
}

void Engine::LeaveHookList(Component& c, Component::HookList which) {
  uint32_t& place = c.hookPlace_[which];
  if (place == Component::kNoPlace)
    return;
  hookLists_[which].Remove(place);
  place = Component::kNoPlace;
}

void Engine::FinishFrame() {
  // Destroys first (a component whose object goes too is left to the object), then a due
  // scene load, then preferences written once for everything this frame changed.
  DestroyQueuedComponents();
  DestroyQueuedObjects();
  const int due = scenes.TakeDueLoad();
  if (due >= 0)
    PerformSceneLoad(due);
  CompactComponents();
  if (prefs_->IsDirty())
    prefs_->Flush();
}

// Destroys asked for while these run (from OnDisable/OnDestroy) wait for the next frame.
// Entries whose target was freed meanwhile (by a scene load, or with an ancestor) have been
// blanked by Unregister and DestroyNow.
void Engine::DestroyQueuedComponents() {
  const size_t n = componentDestroyQueue_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = componentDestroyQueue_[i];
    if (c == nullptr)
      continue;
    c->destroyQueuePlace_ = Component::kNoPlace;
    if (c->destroyed_)
      continue;
    bool ownerGoes = false;
    for (SceneObject* o = c->owner_; o; o = o->parent_)
      ownerGoes |= o->pendingDestroy_;
    if (ownerGoes)
      continue;
    if (c->enabledCalled_) {
      c->enabledCalled_ = false;
      c->OnDisable();
    }
    if (c->awoken_)
      c->OnDestroy();
    SceneObject& owner = *c->owner_;
    Unregister(*c);
    auto& list = owner.components_;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [c](const std::unique_ptr<Component>& p) { return p.get() == c; }),
               list.end());
  }
  componentDestroyQueue_.erase(componentDestroyQueue_.begin(),
                               componentDestroyQueue_.begin() + static_cast<ptrdiff_t>(n));
  for (size_t i = 0; i < componentDestroyQueue_.size(); ++i) {
    if (Component* c = componentDestroyQueue_[i])
      c->destroyQueuePlace_ = static_cast<uint32_t>(i);
  }
}

void Engine::DestroyQueuedObjects() {
  const size_t n = destroyQueue_.size();
  for (size_t i = 0; i < n; ++i) {
    SceneObject* o = destroyQueue_[i];
    if (o == nullptr)
      continue;
    o->destroyQueuePlace_ = Component::kNoPlace;
    bool ancestorGoes = false;
    for (SceneObject* p = o->parent_; p; p = p->parent_)
      ancestorGoes |= p->pendingDestroy_;
    if (!ancestorGoes)
      DestroyNow(*o);
  }
  destroyQueue_.erase(destroyQueue_.begin(), destroyQueue_.begin() + static_cast<ptrdiff_t>(n));
  for (size_t i = 0; i < destroyQueue_.size(); ++i) {
    if (SceneObject* o = destroyQueue_[i])
      o->destroyQueuePlace_ = static_cast<uint32_t>(i);
  }
}

// ---- objects ----

SceneObject& Engine::CreateObject(std::string name) {
  auto o = std::make_unique<SceneObject>(*this, std::move(name));
  SceneObject& ref = *o;
  sceneRoots_.push_back(std::move(o));
  return ref;
}

void Engine::Destroy(SceneObject& object) {
  if (object.pendingDestroy_)
    return;
  object.pendingDestroy_ = true;
  object.destroyQueuePlace_ = static_cast<uint32_t>(destroyQueue_.size());
  destroyQueue_.push_back(&object);
}

void Engine::Destroy(Component& component) {
  if (component.destroyed_ || component.destroyQueuePlace_ != Component::kNoPlace)
    return;
  component.destroyQueuePlace_ = static_cast<uint32_t>(componentDestroyQueue_.size());
  componentDestroyQueue_.push_back(&component);
}

void Engine::DontDestroyOnLoad(SceneObject& root) {
  if (root.parent() != nullptr) {
    // Only a whole tree can outlive its scene; a child would be freed with its parent.
    log.Error("DontDestroyOnLoad: '" + root.name() + "' is a child of '" + root.parent()->name() +
              "'; only root objects survive scene loads (call it on the root)");
    return;
  }
  for (auto it = sceneRoots_.begin(); it != sceneRoots_.end(); ++it) {
    if (it->get() == &root) {
      root.persistent_ = true;
      persistentRoots_.push_back(std::move(*it));
      sceneRoots_.erase(it);
      return;
    }
  }
}

namespace {
SceneObject* FindIn(const std::vector<std::unique_ptr<SceneObject>>& roots, std::string_view name) {
  for (auto& r : roots) {
    if (r->name() == name)
      return r.get();
    if (SceneObject* d = r->FindDescendant(name))
      return d;
  }
  return nullptr;
}
} // namespace

SceneObject* Engine::Find(std::string_view name) const {
  if (SceneObject* o = FindIn(sceneRoots_, name))
    return o;
  return FindIn(persistentRoots_, name);
}

// ---- lifecycle ----

void Engine::Register(Component& c) {
  c.registryPlace_ = static_cast<uint32_t>(components_.size());
  components_.push_back(&c);
  for (int k = 0; k < Component::kHookLists; ++k) {
    c.hookPlace_[k] = static_cast<uint32_t>(hookLists_[k].Add(&c, c.isActiveAndEnabled()));
  }
  c.OnAttach();
}

void Engine::RefreshRunnable(Component& c) {
  const bool runnable = c.isActiveAndEnabled();
  for (int k = 0; k < Component::kHookLists; ++k) {
    if (c.hookPlace_[k] != Component::kNoPlace)
      hookLists_[k].SetRunnable(c.hookPlace_[k], runnable);
  }
}

void Engine::Unregister(Component& c) {
  c.destroyed_ = true;
  c.ForgetSlots();
  if (c.destroyQueuePlace_ != Component::kNoPlace) {
    componentDestroyQueue_[c.destroyQueuePlace_] = nullptr;
    c.destroyQueuePlace_ = Component::kNoPlace;
  }
  sequences.StopAllOf(&c);
  c.OnDetach();
  if (c.registryPlace_ != Component::kNoPlace) {
    components_[c.registryPlace_] = nullptr;
    c.registryPlace_ = Component::kNoPlace;
    componentsDirty_ = true;
  }
  for (int k = 0; k < Component::kHookLists; ++k)
    LeaveHookList(c, static_cast<Component::HookList>(k));
}

void Engine::EnableComponent(Component& c) {
  if (c.destroyed_)
    return;
  if (!c.awoken_) {
    c.awoken_ = true;
    c.Awake();
  }
  if (c.enabled_ && !c.enabledCalled_ && c.owner_->activeInHierarchy()) {
    c.enabledCalled_ = true;
    c.OnEnable();
  }
}

void Engine::DisableComponent(Component& c) {
  if (c.enabledCalled_) {
    c.enabledCalled_ = false;
    c.OnDisable();
  }
}

void Engine::RunEnableHooks(SceneObject& o) {
  for (size_t i = 0; i < o.components_.size(); ++i) {
    if (!o.activeInHierarchy())
      return; // a hook turned the object off again
    EnableComponent(*o.components_[i]);
  }
  for (size_t i = 0; i < o.children_.size(); ++i) {
    SceneObject& child = *o.children_[i];
    if (child.activeSelf_ && o.activeInHierarchy())
      RunEnableHooks(child);
  }
}

void Engine::RunDisableHooks(SceneObject& o) {
  for (size_t i = 0; i < o.components_.size(); ++i)
    DisableComponent(*o.components_[i]);
  for (size_t i = 0; i < o.children_.size(); ++i) {
    SceneObject& child = *o.children_[i];
    if (child.activeSelf_)
      RunDisableHooks(child);
  }
}

void Engine::AwakenObject(SceneObject& o) {
  if (o.activeInHierarchy())
    RunEnableHooks(o);
}

void Engine::DestroyNow(SceneObject& o) {
  if (o.activeInHierarchy())
    RunDisableHooks(o);
  // OnDestroy for the whole subtree, then the object leaves its parent (which frees it).
  // Hooks may add components or children on the way: walk by index.
  struct Walk {
    Engine& e;
    void operator()(SceneObject& n) {
      for (size_t i = 0; i < n.components_.size(); ++i) {
        Component& c = *n.components_[i];
        if (c.destroyed_)
          continue;
        if (c.awoken_)
          c.OnDestroy();
        e.Unregister(c);
      }
      for (size_t i = 0; i < n.children_.size(); ++i)
        (*this)(*n.children_[i]);
      n.ForgetRefs(); // its tweens die with it
      if (n.destroyQueuePlace_ != Component::kNoPlace) {
        e.destroyQueue_[n.destroyQueuePlace_] = nullptr;
        n.destroyQueuePlace_ = Component::kNoPlace;
      }
    }
  };
  Walk{*this}(o);
  // From the back: a scene is torn down from its last root, in constant time per root.
  auto erase = [&o](std::vector<std::unique_ptr<SceneObject>>& v) {
    for (auto it = v.rbegin(); it != v.rend(); ++it) {
      if (it->get() == &o) {
        v.erase(std::next(it).base());
        return true;
      }
    }
    return false;
  };
  if (o.parent_) {
    erase(o.parent_->children_);
  } else if (!erase(sceneRoots_)) {
    erase(persistentRoots_);
  }
}

void Engine::CompactComponents() {
  for (int k = 0; k < Component::kHookLists; ++k) {
    hookLists_[k].Compact(
        [k](Component& c, size_t place) { c.hookPlace_[k] = static_cast<uint32_t>(place); });
  }
  if (!componentsDirty_)
    return;
  componentsDirty_ = false;
  size_t kept = 0;
  for (Component* c : components_) {
    if (c == nullptr)
      continue;
    c->registryPlace_ = static_cast<uint32_t>(kept);
    components_[kept++] = c;
  }
  components_.resize(kept);
}

void Engine::PerformSceneLoad(int entryIndex) {
  // Everything of the old scene goes; objects marked to survive stay.
  while (!sceneRoots_.empty())
    DestroyNow(*sceneRoots_.back());
  CompactComponents();
  building_ = true;
  scenes.entries_[static_cast<size_t>(entryIndex)].builder(*this);
  building_ = false;
  // Laid out before any hook runs, so Awake and OnEnable see the interface in place.
  ui.Layout();
  // A root may move itself to the surviving roots while it wakes (a manager registering), and
  // hooks may add roots: walk a snapshot so every root of the new scene wakes exactly once.
  std::vector<SceneObject*> built;
  built.reserve(sceneRoots_.size());
  for (auto& r : sceneRoots_)
    built.push_back(r.get());
  for (SceneObject* r : built)
    AwakenObject(*r);
  ui.MarkLayoutDirty();
}

void Engine::LoadSceneNow(std::string_view name) {
  scenes.LoadScene(name);
  const int due = scenes.TakeDueLoad();
  if (due >= 0)
    PerformSceneLoad(due);
}

} // namespace engine

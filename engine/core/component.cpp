/*
 * Implements the enabled switch and the timed work of a component by handing both to the engine.
 * Coroutines and delayed calls go to the shared scheduler with `this` as their owner, which lets
 * the engine stop them all when the component is unregistered.
 */
#include "engine/core/component.hpp"

#include <cassert>
#include <cstdint>

#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/scheduler.hpp"
#include "engine/log/log.hpp"

namespace engine {

Component::~Component() = default;

void Component::SetEnabled(bool value) {
  if (enabled_ == value)
    return;
  // Must change before RefreshRunnable, which reads isActiveAndEnabled to set the bits that the
  // frame passes go by.
  enabled_ = value;
  if (owner_)
    engine().RefreshRunnable(*this);
  // During scene building no hooks run here; the engine wakes the finished roots afterwards and
  // calls OnEnable just for components still enabled then.
  if (!owner_ || engine().isBuildingScene() || !owner_->activeInHierarchy())
    return;
  if (value) {
    engine().EnableComponent(*this);
  } else {
    engine().DisableComponent(*this);
  }
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroyed_ && owner_ && owner_->activeInHierarchy();
}

SequenceHandle Component::StartCoroutine(Sequence sequence) {
  if (destroyed_) {
    // Its sequences were stopped as it went; one started now would outlive it.
    engine().log.Warning("StartCoroutine: the component on '" + owner_->name() +
                         "' is destroyed; the sequence does not run");
    return {};
  }
  return engine().sequences.Start(this, std::move(sequence));
}

void Component::StopCoroutine(SequenceHandle handle) {
  engine().sequences.Stop(handle);
}

void Component::StopAllCoroutines() {
  engine().sequences.StopAllOf(this);
}

namespace {
// A pending call is tagged with its method's place in the list, which later registrations
// never change (they only append), unlike the address of the stored name.
uint64_t InvokeTag(size_t index) {
  // The first method gets tag 1, so no method has tag 0.
  return static_cast<uint64_t>(index) + 1;
}
} // namespace

void Component::RegisterInvokable(std::string name, std::function<void()> method) {
  invokables_.emplace_back(std::move(name), std::move(method));
}

void Component::Invoke(std::string_view name, float delaySeconds) {
  if (destroyed_) {
    engine().log.Warning("Invoke: the component on '" + owner_->name() + "' is destroyed; '" +
                         std::string(name) + "' does not run");
    return;
  }
  for (size_t i = 0; i < invokables_.size(); ++i) {
    // The first registration of a name wins, so a later duplicate is never reached from here.
    if (invokables_[i].first == name) {
      engine().sequences.Invoke(this, invokables_[i].second, delaySeconds, InvokeTag(i));
      return;
    }
  }
  engine().log.Error("Invoke: no method named '" + std::string(name) +
                     "' is registered on this component (call RegisterInvokable first)");
}

void Component::CancelInvoke(std::string_view name) {
  // Goes through every entry with this name; an unknown name does nothing, whereas Invoke logs an
  // error.
  for (size_t i = 0; i < invokables_.size(); ++i) {
    if (invokables_[i].first == name)
      engine().sequences.CancelInvokes(this, InvokeTag(i));
  }
}

} // namespace engine

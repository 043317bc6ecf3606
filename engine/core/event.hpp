#pragma once
// A click or value-changed event. Listeners bound by the scene builder are persistent; those
// added while the game runs are the ones RemoveAllListeners takes away, so a pop-up button
// keeps its scene wiring and runs only the callback of its latest opening.
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args> class Event {
public:
  using Listener = std::function<void(Args...)>;
  void AddPersistentListener(Listener l) { persistent_.push_back(std::move(l)); }
  void AddListener(Listener l) { runtime_.push_back(std::move(l)); }
  void RemoveAllListeners() { runtime_.clear(); }
  size_t persistentCount() const { return persistent_.size(); }
  size_t runtimeCount() const { return runtime_.size(); }

  void Invoke(Args... args) {
    // A listener may re-register listeners on this very event (a pop-up reopened from its
    // own button): iterate over copies' count, by index, so that is safe.
    const size_t np = persistent_.size();
    for (size_t i = 0; i < np && i < persistent_.size(); ++i) {
      Listener l = persistent_[i];
      l(args...);
    }
    if (runtime_.empty())
      return;
    std::vector<Listener> snapshot = runtime_;
    for (auto& l : snapshot)
      l(args...);
  }

private:
  std::vector<Listener> persistent_;
  std::vector<Listener> runtime_;
};

} // namespace engine

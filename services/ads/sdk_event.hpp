#pragma once
// An event of the ad-mediation service: an ordered list of subscribers, each called with the
// ad unit id and the service's description of what happened. Subscribing hands back a
// Subscription; dropping it unsubscribes, so a manager that goes away leaves nothing behind,
// and an event list that goes first (the service shut down) makes the Subscription harmless.
// Main thread only.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace services {

class Subscription {
public:
  Subscription() = default;
  explicit Subscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
  Subscription(Subscription&& other) noexcept : cancel_(std::exchange(other.cancel_, {})) {}
  Subscription& operator=(Subscription&& other) noexcept {
    if (this != &other) {
      Reset();
      cancel_ = std::exchange(other.cancel_, {});
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { Reset(); }

  void Reset() {
    if (auto cancel = std::exchange(cancel_, {}))
      cancel();
  }
  explicit operator bool() const { return static_cast<bool>(cancel_); }

private:
  std::function<void()> cancel_;
};

template <class... Args> class SdkEvent {
public:
  using Listener = std::function<void(Args...)>;

  SdkEvent() = default;
  SdkEvent(const SdkEvent&) = delete;
  SdkEvent& operator=(const SdkEvent&) = delete;

  [[nodiscard]] Subscription Subscribe(Listener listener) {
    const uint64_t id = state_->nextId++;
    state_->entries.push_back(Entry{id, std::move(listener)});
    return Subscription([weak = std::weak_ptr<State>(state_), id] {
      if (auto state = weak.lock())
        std::erase_if(state->entries, [id](const Entry& e) { return e.id == id; });
    });
  }

  // Calls the subscribers in the order they subscribed. A subscriber may subscribe or
  // unsubscribe anyone while this runs: newcomers wait for the next event, and a subscriber
  // removed before its turn is not called.
  void Invoke(Args... args) const {
    const std::vector<Entry> snapshot = state_->entries;
    for (const Entry& entry : snapshot) {
      if (IsSubscribed(entry.id))
        entry.listener(args...);
    }
  }

  std::size_t subscriberCount() const { return state_->entries.size(); }

private:
  struct Entry {
    uint64_t id = 0;
    Listener listener;
  };
  struct State {
    std::vector<Entry> entries;
    uint64_t nextId = 1;
  };

  bool IsSubscribed(uint64_t id) const {
    for (const Entry& e : state_->entries) {
      if (e.id == id)
        return true;
    }
    return false;
  }

  std::shared_ptr<State> state_ = std::make_shared<State>();
};

} // namespace services

#pragma once
// Timed sequences: C++20 coroutines resumed by the engine once a frame, after Update.
//
//   [[nodiscard]] Sequence ShowUi() {
//       co_await WaitSeconds(3.5f);
//       ...
//   }
//   StartCoroutine(ShowUi());
//
// Starting one runs its first step at once, up to its first wait. Every wait lasts at least
// until the next frame. A sequence belongs to the component that started it and dies with it.
//
// A sequence can run another one as a step of its own and wait for its end:
//
//   co_await Child(RaiseAndSpin(dice));
//
// The child belongs to the same component and its first step runs at once, inside the
// co_await. When the child ends, the parent goes on at once, in the same frame: the steps
// follow each other exactly as if the child's body were written in the parent (a child that
// ends without waiting does not hold the parent up at all). Stopping the parent stops the
// child (and its own children); destroying the owner ends them all.
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include "engine/core/coro.hpp"

namespace engine {

class Scheduler;

// What a suspended sequence is waiting for.
struct Wait {
  enum class Kind : uint8_t { NextFrame, GameSeconds, RealSeconds, Until, Child };
  Kind kind = Kind::NextFrame;
  double until = 0.0;           // clock value at which the wait is over
  uint64_t registeredFrame = 0; // a wait never ends in the frame it began
  std::function<bool()> predicate;
};

class Sequence {
public:
  struct promise_type {
    Scheduler* scheduler = nullptr;
    uint64_t id = 0; // the scheduler's entry, once started
    Wait wait;
    Sequence get_return_object() {
      return Sequence(coro::coroutine_handle<promise_type>::from_promise(*this));
    }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { std::terminate(); }
  };
  using Handle = coro::coroutine_handle<promise_type>;

  Sequence() = default;
  explicit Sequence(Handle h) : handle_(h) {}
  Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Sequence& operator=(Sequence&& o) noexcept {
    if (this != &o) {
      if (handle_)
        handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Sequence(const Sequence&) = delete;
  Sequence& operator=(const Sequence&) = delete;
  ~Sequence() {
    if (handle_)
      handle_.destroy();
  }
  Handle Release() { return std::exchange(handle_, {}); }

private:
  Handle handle_{};
};

// Identifies a started sequence or delayed invocation; stopping a finished one does nothing.
struct SequenceHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const SequenceHandle&) const = default;
};

// ---- awaitables ----
namespace detail {
double GameClock(const Scheduler&);
double RealClock(const Scheduler&);
uint64_t FrameCount(const Scheduler&);
// Starts `child` under the suspended `parent` and runs its first step; false when the child
// ended in it (the parent goes on at once).
bool StartChild(Scheduler&, Sequence::Handle parent, Sequence child);
} // namespace detail

struct WaitAwaitable {
  Wait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) {
    Scheduler& s = *h.promise().scheduler;
    wait.registeredFrame = detail::FrameCount(s);
    if (wait.kind == Wait::Kind::GameSeconds)
      wait.until += detail::GameClock(s);
    if (wait.kind == Wait::Kind::RealSeconds)
      wait.until += detail::RealClock(s);
    h.promise().wait = std::move(wait);
  }
  void await_resume() const noexcept {}
};

// Game clock: stops while the time scale is 0. A wait of 0 lasts until the next frame.
inline WaitAwaitable WaitSeconds(double seconds) {
  return {Wait{Wait::Kind::GameSeconds, seconds, 0, {}}};
}
// Real clock: runs on whatever the time scale (advertisement overlays, service screens).
inline WaitAwaitable WaitRealSeconds(double seconds) {
  return {Wait{Wait::Kind::RealSeconds, seconds, 0, {}}};
}
inline WaitAwaitable NextFrame() {
  return {Wait{Wait::Kind::NextFrame, 0.0, 0, {}}};
}
// Tested once a frame, from the next frame on.
inline WaitAwaitable WaitUntil(std::function<bool()> predicate) {
  return {Wait{Wait::Kind::Until, 0.0, 0, std::move(predicate)}};
}

struct [[nodiscard]] ChildAwaitable {
  Sequence child;
  bool await_ready() const noexcept { return false; }
  bool await_suspend(Sequence::Handle parent) {
    return detail::StartChild(*parent.promise().scheduler, parent, std::move(child));
  }
  void await_resume() const noexcept {}
};

// Runs `child` as a step of the calling sequence: `co_await Child(Walk(steps));`.
[[nodiscard]] inline ChildAwaitable Child(Sequence child) {
  return {std::move(child)};
}

} // namespace engine

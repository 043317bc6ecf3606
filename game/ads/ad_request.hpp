#pragma once
// A feature's request for an advertisement, carrying what to do when it ends. Exactly one of
// the two runs, once, and only for this request: `watched` when the advertisement shown for it
// has closed; `unavailable` when none could show for it (none loaded, another on screen, or it
// failed to display), after the player has been told so. An advertisement never completes a
// request other than the one it was shown for.
//
//   AdManager::instance->ShowRewardedAd({.watched = [bar = engine::Ref(this)] {
//     if (bar)
//       bar->ProceedToGame();
//   }});
#include <functional>

#include "engine/core/ref.hpp"

namespace game {

// An end of a request that calls `method` of `object` if the object still lives then (its
// scene may have gone while the advertisement showed).
template <class T> std::function<void()> WhileAlive(T* object, void (T::*method)()) {
  return [ref = engine::Ref<T>(object), method] {
    if (ref)
      (ref.get()->*method)();
  };
}

struct AdRequest {
  std::function<void()> watched = nullptr;     // the advertisement closed after showing for it
  std::function<void()> unavailable = nullptr; // none showed for it; the player has read why
};

} // namespace game

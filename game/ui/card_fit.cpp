/*
 * Each frame the roomHolds objects choose between two layouts. Both are worked out from the
 * offsets and height stored by Remember, not from the current ones, so repeated switches cannot
 * drift. Remember must therefore run while everything still stands as built.
 */
#include "game/ui/card_fit.hpp"

#include <algorithm>

#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/ui/ui_elements.hpp"
#include "engine/ui/ui_system.hpp"

namespace game {

void CardFit::Remember() {
  built_.clear();
  for (engine::RectTransform* rt : above)
    built_.push_back({rt, rt->offset});
  for (engine::RectTransform* rt : below)
    built_.push_back({rt, rt->offset});
  fullHeight_ = card != nullptr ? card->size.y : 0.0f;
  // Unknown equals neither wanted state, so the next check applies one.
  state_ = State::Unknown;
}

void CardFit::Apply(State state) {
  state_ = state;
  // With room 40, shift is 20 and the card loses 40 of its height.
  const float shift = state == State::ClosedUp ? room * 0.5f : 0.0f;
  for (const Place& p : built_) {
    const bool isAbove = std::find(above.begin(), above.end(), p.rect) != above.end();
    p.rect->offset = p.offset + engine::vec2(0.0f, isAbove ? -shift : shift);
  }
  if (card != nullptr)
    card->size.y = fullHeight_ - 2.0f * shift;
  engine().ui.MarkLayoutDirty();
}

void CardFit::LateUpdate() {
  if (card == nullptr || built_.empty())
    return;
  bool held = false;
  for (const engine::SceneObject* o : roomHolds)
    held = held || (o != nullptr && o->activeInHierarchy());
  const State want = held ? State::Full : State::ClosedUp;
  if (want != state_)
    Apply(want);
}

} // namespace game

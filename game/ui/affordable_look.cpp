/*
 * Switches a price button between two colour sets, remembers which one shows and skips parts left
 * null.
 */
#include "game/ui/affordable_look.hpp"

namespace game {

void AffordableLook::Show(bool canAfford) {
  canAfford_ = canAfford;
  const Colors& look = canAfford ? affordable : unaffordable;
  if (face)
    face->color = look.face;
  if (caption)
    caption->color = look.caption;
  if (price)
    price->color = look.price;
}

} // namespace game

/*
 * Shows or hides the card each frame by the block's horizontal scale, switching it only on a
 * change.
 */
#include "game/ui/hud_block.hpp"

#include "engine/core/scene_object.hpp"

namespace game {

void HudBlock::LateUpdate() {
  if (card == nullptr)
    return;
  const bool shown = gameObject().localScale.x > kShownFrom;
  if (card->activeSelf() != shown)
    card->SetActive(shown);
}

} // namespace game

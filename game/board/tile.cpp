#include "game/board/tile.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/log/log.hpp"

namespace game {

void Tile::OnEnable() {
  // Read again on every activation: the overlay is whatever the scene put first under the tile.
  unlockTiles = gameObject().GetChild(0);
  if (unlockTiles == nullptr) {
    engine().log.Error("Tile '" + gameObject().name() +
                       "' has no child: its first child is the used-marker overlay, add one");
  }
}

} // namespace game

#pragma once
#include <string>

#include "engine/core/component.hpp"
#include "engine/ui/ui_elements.hpp"
#include "game/board/tile_types.hpp"

namespace game {

// A tile of a level: its kind and whether it has taken effect in this level run.
class TileParent : public engine::Component {
public:
  bool isOccupied = false;
  engine::Text* tileLabel = nullptr; // a label on the tile; nothing reads or writes it
  TileType tileType = TileType::None;
};

class Tile : public TileParent {
public:
  std::string clueText;
  RewardType rewardType = RewardType::NONE;
  PunishmentType punishmentType = PunishmentType::NONE;
  Tile* prevNode = nullptr;
  Tile* nextNode = nullptr;
  // The used-marker overlay: the tile's first child, read each time the tile is enabled.
  engine::SceneObject* unlockTiles = nullptr;
  TextureType textureType = TextureType::NONE;

  void OnEnable() override;
};

} // namespace game

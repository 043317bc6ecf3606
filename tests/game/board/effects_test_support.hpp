#pragma once
// Shared set-up of the tile-effect tests: a level of the tiles a test names, played from
// index 3 (level 4, random dice, which the fixture forces) unless the test says otherwise.
#include <memory>
#include <vector>

#include "game/board/energy_container.hpp"
#include "game/board/game_controller.hpp"
#include "game/board/player.hpp"
#include "game/board/tile.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/ui/ui_popup.hpp"
#include "tests/support/gameplay_fixture.hpp"

namespace effects_test {

using testing_support::GamePlayFixture;
using F = testing_support::GamePlayFixture;

inline std::unique_ptr<GamePlayFixture> Play(std::vector<game::TileContent> tiles,
                                             int levelIndex = 3) {
  testing_support::GamePlayOptions o;
  o.content = F::ContentWithLevel(F::MakeLevel(std::move(tiles)), levelIndex);
  o.levelIndex = levelIndex;
  auto f = std::make_unique<GamePlayFixture>(std::move(o));
  return f;
}

inline game::TileContent Start() {
  return F::TileOf(game::TileType::START_TILE);
}
inline game::TileContent Key() {
  return F::TileOf(game::TileType::KEY);
}
inline game::TileContent Door() {
  return F::TileOf(game::TileType::EXITDOOR);
}
inline game::TileContent Plain() {
  return F::Clue("Nothing here.");
}

inline int Cells(GamePlayFixture& f) {
  return f.energy()->currentEnergyCells;
}
inline int Coins(GamePlayFixture& f) {
  return f.engine().prefs().GetInt("Coins");
}
inline int Stars(GamePlayFixture& f) {
  return f.engine().prefs().GetInt("Stars");
}

} // namespace effects_test

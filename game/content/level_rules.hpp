#pragma once
// A level of the game-play scene (its tiles, their kinds and places) and the rules every level
// keeps: at least two tiles, the first the START_TILE, exactly one KEY and one EXITDOOR, every
// tile placed or none (then laid on a circle), within kMaxTileCoordinate, and no two tiles
// within the piece's reach of each other.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.hpp"
#include "game/board/level_plan.hpp"
#include "game/board/tile_types.hpp"
#include "game/board/walk_reach.hpp"
#include "game/content/content_error.hpp"
#include "game/content/tuning_content.hpp"

namespace game {

struct TileContent {
  TileType kind = TileType::None;
  RewardType reward = RewardType::NONE;
  PunishmentType punishment = PunishmentType::NONE;
  TextureType texture = TextureType::NONE;
  std::string clue;
  // Where the tile lies on the ground (x, z). Either every tile of a level has one or none
  // has; a level without positions is laid on a circle at the tuning's tile spacing.
  std::optional<engine::vec2> position;
};

struct LevelContent {
  std::string name;
  std::string hint; // the text of the hint pop-up on this level
  std::vector<TileContent> tiles;
  // What the level pays, rolls, hints and teaches; ValidateLevels gives a level built in code
  // without one the DefaultPlan of its place.
  std::optional<LevelPlan> plan;
};

inline constexpr float kMinTileDistance = kBackwardReach; // the piece's reach walking back
// Tiles lie within this distance of the board's centre on each axis. Far out a float cannot
// tell the piece's small per-frame steps apart (at 1e30 a step is lost below the number's
// precision and the walk never arrives); within 1000 a float still resolves 0.0001, well below
// the smallest step the slowest piece takes in a frame.
inline constexpr float kMaxTileCoordinate = 1000.0f;

// The checks of the level rules on content built in code (tests, tools); ParseLevels runs them
// too. Fills in circle positions for levels given without any, and the default plan of a level
// given without one.
std::optional<ContentError> ValidateLevels(std::vector<LevelContent>& levels, std::string_view file,
                                           const TuningContent& tuning);

// `count` positions on a circle whose neighbours are `spacing` apart, the first nearest the
// camera (+z), going round toward +x.
std::vector<engine::vec2> CirclePositions(size_t count, float spacing);

} // namespace game

#pragma once
// The tile kinds and effect parameters of the board, with the values the level files use.
#include <cstdint>
#include <optional>
#include <string_view>

#include "game/board/name_table.hpp"

namespace game {

enum class TileType : int32_t {
  None = 0,
  START_TILE = 1,
  KEY = 2,
  CLUE = 3,
  REWARD = 4,
  PUNISHMENT = 5,
  EXITDOOR = 6,
};

enum class RewardType : int32_t {
  NONE = 0,
  KEYS = 1,
  GEMS = 2,
  LOCKS = 3,
  LOCKPIN = 4,
  MAGINSTICK = 5,
  EXTRA_ENERGY_BAR = 6,
  ENERGY_GETS_FULL = 7,
  NO_ENERGY_CONSUME = 8,
};

// The distances of values 1, 2, 3 are 2, 4, 3 tiles: the names say the distance.
enum class PunishmentType : int32_t {
  NONE = 0,
  MOVE_2_BACKWARDS = 1,
  MOVE_4_BACKWARDS = 2,
  MOVE_3_BACKWARDS = 3,
  ENERGY_GET_HALF = 4,
  LOCK_15_SEC = 5,
  LOCK_ONE_MINUTE = 6,
  MOVE_TO_START = 7,
  LOST_ALL_REWARD = 8,
  GAME_OVER = 9,
  GAME_RESTART = 10,
};

// The ground of a tile: picks the particle effect of a penalty landing.
enum class TextureType : int32_t {
  NONE = 0,
  LAVA = 1,
  ROCK = 2,
  WATER = 3,
  MUD = 4,
  GRASS = 5,
};

enum class MovementType : int32_t { FORWARD = 0, BACKWARDS = 1 };

// The names the level files write, in value order (the tile kinds' are in tile_kinds.hpp).
inline constexpr NameTable<RewardType, 9> kRewardTypeNames{{
    {RewardType::NONE, "NONE"},
    {RewardType::KEYS, "KEYS"},
    {RewardType::GEMS, "GEMS"},
    {RewardType::LOCKS, "LOCKS"},
    {RewardType::LOCKPIN, "LOCKPIN"},
    {RewardType::MAGINSTICK, "MAGINSTICK"},
    {RewardType::EXTRA_ENERGY_BAR, "EXTRA_ENERGY_BAR"},
    {RewardType::ENERGY_GETS_FULL, "ENERGY_GETS_FULL"},
    {RewardType::NO_ENERGY_CONSUME, "NO_ENERGY_CONSUME"},
}};
inline constexpr NameTable<PunishmentType, 11> kPunishmentTypeNames{{
    {PunishmentType::NONE, "NONE"},
    {PunishmentType::MOVE_2_BACKWARDS, "MOVE_2_BACKWARDS"},
    {PunishmentType::MOVE_4_BACKWARDS, "MOVE_4_BACKWARDS"},
    {PunishmentType::MOVE_3_BACKWARDS, "MOVE_3_BACKWARDS"},
    {PunishmentType::ENERGY_GET_HALF, "ENERGY_GET_HALF"},
    {PunishmentType::LOCK_15_SEC, "LOCK_15_SEC"},
    {PunishmentType::LOCK_ONE_MINUTE, "LOCK_ONE_MINUTE"},
    {PunishmentType::MOVE_TO_START, "MOVE_TO_START"},
    {PunishmentType::LOST_ALL_REWARD, "LOST_ALL_REWARD"},
    {PunishmentType::GAME_OVER, "GAME_OVER"},
    {PunishmentType::GAME_RESTART, "GAME_RESTART"},
}};
inline constexpr NameTable<TextureType, 6> kTextureTypeNames{{
    {TextureType::NONE, "NONE"},
    {TextureType::LAVA, "LAVA"},
    {TextureType::ROCK, "ROCK"},
    {TextureType::WATER, "WATER"},
    {TextureType::MUD, "MUD"},
    {TextureType::GRASS, "GRASS"},
}};

std::string_view ToString(TileType v);
std::string_view ToString(RewardType v);
std::string_view ToString(PunishmentType v);
std::string_view ToString(TextureType v);

// Names as the level files write them; nullopt for a name that is not a value.
std::optional<TileType> ParseTileType(std::string_view name);
std::optional<RewardType> ParseRewardType(std::string_view name);
std::optional<PunishmentType> ParsePunishmentType(std::string_view name);
std::optional<TextureType> ParseTextureType(std::string_view name);

} // namespace game

/*
 * Converts the tile enums to and from their text names. Each enum has one table, which both
 * directions search, so a name written by ToString parses back to the same value. The overloads
 * and Parse functions only choose the table; NameOf and ValueOf do the search and decide what a
 * miss returns.
 */
#include "game/board/tile_types.hpp"

#include <array>
#include <utility>

namespace game {

namespace {
// A value without a row, such as an integer 9 cast to TileType, yields "out of range", which no
// table holds and so does not parse back. The views point at string literals and stay valid for
// the whole run.
template <class E, size_t N>
std::string_view NameOf(const std::array<std::pair<E, std::string_view>, N>& table, E v) {
  for (auto& [value, name] : table) {
    if (value == v)
      return name;
  }
  return "out of range";
}
// The match is exact and case-sensitive: "lava" gives nullopt where "LAVA" gives a value. An
// unknown name stays distinct from the zero value, which has a name of its own.
template <class E, size_t N>
std::optional<E> ValueOf(const std::array<std::pair<E, std::string_view>, N>& table,
                         std::string_view n) {
  for (auto& [value, name] : table) {
    if (name == n)
      return value;
  }
  return std::nullopt;
}

// The zero value is spelled "None" here but "NONE" in the other tables, so ParseTileType("NONE")
// gives nullopt. A new row needs the array size raised with it.
constexpr std::array<std::pair<TileType, std::string_view>, 7> kTiles{{
    {TileType::None, "None"},
    {TileType::START_TILE, "START_TILE"},
    {TileType::KEY, "KEY"},
    {TileType::CLUE, "CLUE"},
    {TileType::REWARD, "REWARD"},
    {TileType::PUNISHMENT, "PUNISHMENT"},
    {TileType::EXITDOOR, "EXITDOOR"},
}};
constexpr std::array<std::pair<RewardType, std::string_view>, 9> kRewards{{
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
// Lookups compare values, not positions, so row order is free; value 2 finds MOVE_4_BACKWARDS and
// value 3 finds MOVE_3_BACKWARDS.
constexpr std::array<std::pair<PunishmentType, std::string_view>, 11> kPunishments{{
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
constexpr std::array<std::pair<TextureType, std::string_view>, 6> kTextures{{
    {TextureType::NONE, "NONE"},
    {TextureType::LAVA, "LAVA"},
    {TextureType::ROCK, "ROCK"},
    {TextureType::WATER, "WATER"},
    {TextureType::MUD, "MUD"},
    {TextureType::GRASS, "GRASS"},
}};
} // namespace

std::string_view ToString(TileType v) {
  return NameOf(kTiles, v);
}
std::string_view ToString(RewardType v) {
  return NameOf(kRewards, v);
}
std::string_view ToString(PunishmentType v) {
  return NameOf(kPunishments, v);
}
std::string_view ToString(TextureType v) {
  return NameOf(kTextures, v);
}
std::optional<TileType> ParseTileType(std::string_view n) {
  return ValueOf(kTiles, n);
}
std::optional<RewardType> ParseRewardType(std::string_view n) {
  return ValueOf(kRewards, n);
}
std::optional<PunishmentType> ParsePunishmentType(std::string_view n) {
  return ValueOf(kPunishments, n);
}
std::optional<TextureType> ParseTextureType(std::string_view n) {
  return ValueOf(kTextures, n);
}

} // namespace game

/*
 * Converts the board's enumerations to and from their level-file names. Tile kinds go through
 * KindOf, the other three through their name tables, so reading and writing share one source of
 * names.
 */
#include "game/board/tile_types.hpp"

#include "game/board/tile_kinds.hpp"

namespace game {

std::string_view ToString(TileType v) {
  return KindOf(v).name;
}
std::string_view ToString(RewardType v) {
  return NameIn(kRewardTypeNames, v);
}
std::string_view ToString(PunishmentType v) {
  return NameIn(kPunishmentTypeNames, v);
}
std::string_view ToString(TextureType v) {
  return NameIn(kTextureTypeNames, v);
}
// A linear search for an exact match. The "out of range" name of an unknown kind is never matched,
// because AllTileTypes stops before it.
std::optional<TileType> ParseTileType(std::string_view n) {
  for (TileType t : AllTileTypes()) {
    if (KindOf(t).name == n)
      return t;
  }
  return std::nullopt;
}
std::optional<RewardType> ParseRewardType(std::string_view n) {
  return ValueIn(kRewardTypeNames, n);
}
std::optional<PunishmentType> ParsePunishmentType(std::string_view n) {
  return ValueIn(kPunishmentTypeNames, n);
}
std::optional<TextureType> ParseTextureType(std::string_view n) {
  return ValueIn(kTextureTypeNames, n);
}

std::string TileTypeNames() {
  std::string list;
  for (TileType t : AllTileTypes())
    list += (list.empty() ? "" : ", ") + std::string(KindOf(t).name);
  return list;
}

std::string TileLabel(TileType type, RewardType reward, PunishmentType punishment) {
  std::string label(ToString(type));
  // The kind's parameter decides which argument counts: a REWARD with GEMS gives "REWARD GEMS",
  // while a KEY ignores both. A clue's parameter is its text, which is not passed in, so the kind
  // stands alone.
  switch (KindOf(type).parameter) {
  case TileParameter::Reward:
    return label + " " + std::string(ToString(reward));
  case TileParameter::Punishment:
    return label + " " + std::string(ToString(punishment));
  case TileParameter::None:
  case TileParameter::Clue:
    return label;
  }
  return label;
}

} // namespace game

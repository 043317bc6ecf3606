#pragma once
// Every tile kind, in one place: its name in the levels file, the field that says more of it,
// its used marker, and its look on the board. KindOf is a switch over TileType with no default,
// so a kind added to the enumeration does not build until it is described here (-Wswitch is an
// error); the list of kinds, their names for the content reader and their labels in the
// transcript all follow from it. What landing on a kind does is the piece's landing dispatch
// (Player::OnReachedTargetEvent), the one other switch the compiler holds to every kind.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "game/board/tile_types.hpp"

namespace game {

// The field of a tile that says more of its kind.
enum class TileParameter : int32_t {
  None,
  Reward,     // "reward": a RewardType
  Punishment, // "punishment": a PunishmentType
  Clue,       // "clue": the text of its pop-up
};

struct TileRgba {
  float r, g, b, a;
};

struct TileKind {
  bool known;               // false only for a value outside the enumeration
  std::string_view name;    // as the levels file writes it
  TileParameter parameter;  // the field that says more of it
  bool showsUsedMarker;     // its used marker appears once it has taken effect
  int usedMaterial;         // index into Player::lockTilesMaterials; -1 keeps the material
  bool isGoal;              // start, key, door: drawn in its own colour on any ground
  TileRgba color;           // the slab
  std::string_view caption; // under the picture on the tile's label
  std::string_view picture; // the label's sprite, "" for none
};

constexpr TileKind KindOf(TileType type) {
  switch (type) {
  case TileType::None:
    return {.known = true,
            .name = "None",
            .parameter = TileParameter::None,
            .showsUsedMarker = true,
            .usedMaterial = -1,
            .isGoal = false,
            .color = {0.70f, 0.70f, 0.70f, 1.0f},
            .caption = "",
            .picture = ""};
  case TileType::START_TILE:
    return {.known = true,
            .name = "START_TILE",
            .parameter = TileParameter::None,
            .showsUsedMarker = false,
            .usedMaterial = -1,
            .isGoal = true,
            .color = {0.95f, 0.95f, 0.90f, 1.0f},
            .caption = "START",
            .picture = "tile_start"};
  case TileType::KEY:
    return {.known = true,
            .name = "KEY",
            .parameter = TileParameter::None,
            .showsUsedMarker = true,
            .usedMaterial = -1,
            .isGoal = true,
            .color = {1.00f, 0.82f, 0.25f, 1.0f},
            .caption = "KEY",
            .picture = "tile_key"};
  case TileType::CLUE:
    return {.known = true,
            .name = "CLUE",
            .parameter = TileParameter::Clue,
            .showsUsedMarker = true,
            .usedMaterial = 1,
            .isGoal = false,
            .color = {0.45f, 0.70f, 0.95f, 1.0f},
            .caption = "",
            .picture = "tile_clue"};
  case TileType::REWARD:
    return {.known = true,
            .name = "REWARD",
            .parameter = TileParameter::Reward,
            .showsUsedMarker = true,
            .usedMaterial = 2,
            .isGoal = false,
            .color = {0.45f, 0.85f, 0.45f, 1.0f},
            .caption = "",
            .picture = "tile_reward"};
  case TileType::PUNISHMENT:
    return {.known = true,
            .name = "PUNISHMENT",
            .parameter = TileParameter::Punishment,
            .showsUsedMarker = true,
            .usedMaterial = 0,
            .isGoal = false,
            .color = {0.90f, 0.35f, 0.30f, 1.0f},
            .caption = "",
            .picture = "tile_punishment"};
  case TileType::EXITDOOR:
    return {.known = true,
            .name = "EXITDOOR",
            .parameter = TileParameter::None,
            .showsUsedMarker = false,
            .usedMaterial = -1,
            .isGoal = true,
            .color = {0.60f, 0.40f, 0.85f, 1.0f},
            .caption = "EXIT",
            .picture = "tile_exit"};
  }
  return {.known = false,
          .name = "out of range",
          .parameter = TileParameter::None,
          .showsUsedMarker = false,
          .usedMaterial = -1,
          .isGoal = false,
          .color = {0.70f, 0.70f, 0.70f, 1.0f},
          .caption = "",
          .picture = ""};
}

// The kinds are the values 0, 1, 2 ... that KindOf knows.
constexpr size_t CountTileTypes() {
  size_t n = 0;
  while (KindOf(static_cast<TileType>(n)).known)
    ++n;
  return n;
}
inline constexpr size_t kTileTypeCount = CountTileTypes();

constexpr std::array<TileType, kTileTypeCount> AllTileTypes() {
  std::array<TileType, kTileTypeCount> all{};
  for (size_t i = 0; i < kTileTypeCount; ++i)
    all[i] = static_cast<TileType>(i);
  return all;
}

// "None, START_TILE, KEY, ...": the names a level's "kind" may hold.
std::string TileTypeNames();

// "REWARD GEMS", "PUNISHMENT MOVE_2_BACKWARDS", "KEY": a tile as the transcript and the balance
// summary name it.
std::string TileLabel(TileType type, RewardType reward, PunishmentType punishment);

} // namespace game

/*
 * Checks levels one by one and completes them in place, stopping at the first fault.
 * ValidateLevels runs CheckLevel for the tile kinds, which ends in CheckPositions and that in
 * CheckSpacing; the plan is filled in and checked after that. Each step leans on the one before:
 * the tile count lets tiles[0] be read, the filled-in positions let CheckSpacing dereference them,
 * and the coordinate limit keeps its grid cells small numbers. On a fault, levels already passed
 * keep what was filled in.
 */
#include "game/content/level_rules.hpp"

#include <cmath>
#include <cstdint>
#include <sstream>
#include <unordered_map>

#include "game/content/level_plan_content.hpp"

namespace game {

using content::Fault;
using content::Place;

namespace {

// The piece counts a step as done within reach of the next tile: two tiles closer than that
// would end steps early. The tiles go into a grid of cells kMinTileDistance wide, so a tile is
// compared only with those in its own cell and the eight around it; the first tile found too
// close to an earlier one is named, with the earliest such tile.
std::optional<ContentError> CheckSpacing(const LevelContent& level, const Place& at) {
  std::unordered_map<std::uint64_t, std::vector<size_t>> cells;
  // floor, not a plain cast, keeps the cells equally wide on both sides of zero: -0.5 of a width
  // falls in cell -1, where a cast would put it in cell 0.
  const auto cellOf = [](float v) {
    return static_cast<std::int32_t>(std::floor(v / kMinTileDistance));
  };
  // Packs both cell numbers into one key, x in the high half. z goes through uint32 so that a
  // negative one does not spread its sign over x: (0, -1) becomes 0x00000000FFFFFFFF.
  const auto key = [](std::int32_t x, std::int32_t z) {
    return (std::uint64_t{static_cast<std::uint32_t>(x)} << 32) | static_cast<std::uint32_t>(z);
  };
  for (size_t k = 0; k < level.tiles.size(); ++k) {
    const engine::vec2 p = *level.tiles[k].position;
    const std::int32_t cx = cellOf(p.x), cz = cellOf(p.y);
    std::optional<size_t> nearest;
    float distance = 0.0f;
    for (std::int32_t dx = -1; dx <= 1; ++dx) {
      for (std::int32_t dz = -1; dz <= 1; ++dz) {
        const auto cell = cells.find(key(cx + dx, cz + dz));
        if (cell == cells.end())
          continue;
        for (size_t i : cell->second) {
          const float d = glm::distance(p, *level.tiles[i].position);
          // Cells are visited by place, not by tile number, so the lowest index has to be kept by
          // hand. `distance` belongs to that tile, even if another one lies closer.
          if (d <= kMinTileDistance && (!nearest || i < *nearest)) {
            nearest = i;
            distance = d;
          }
        }
      }
    }
    if (nearest) {
      Place tileAt = at;
      tileAt.tile = static_cast<int>(k);
      std::ostringstream s;
      s << "lies " << distance << " from tile " << *nearest << "; tiles must be more than "
        << kMinTileDistance << " apart so the piece does not reach one while walking to another";
      return Fault(tileAt, ContentErrorKind::TilesTooClose, "position", s.str());
    }
    // Added after the search, so a tile is not measured against itself and a fault falls on the
    // later tile of a pair.
    cells[key(cx, cz)].push_back(k);
  }
  return std::nullopt;
}

std::optional<ContentError> CheckPositions(LevelContent& level, const Place& at,
                                           const TuningContent& tuning) {
  const size_t n = level.tiles.size();
  size_t placed = 0;
  for (const TileContent& t : level.tiles)
    placed += t.position.has_value();
  if (placed != 0 && placed != n) {
    for (size_t i = 0; i < n; ++i) {
      if (!level.tiles[i].position) {
        Place tileAt = at;
        tileAt.tile = static_cast<int>(i);
        return Fault(tileAt, ContentErrorKind::PositionsIncomplete, "position",
                     "this tile has no position while others of the level have one: give "
                     "every tile a position, or none to lay the level on a circle");
      }
    }
  }
  // From here on every tile has a position, which the dereferences below and in CheckSpacing rely
  // on. A laid-out ring passes the same checks as given positions: at a spacing of 20, 315 tiles
  // need a radius of about 1003, and the first tile is refused as out of range.
  if (placed == 0) {
    const std::vector<engine::vec2> ring = CirclePositions(n, tuning.tileSpacing);
    for (size_t i = 0; i < n; ++i)
      level.tiles[i].position = ring[i];
  }
  for (size_t i = 0; i < n; ++i) {
    const engine::vec2 p = *level.tiles[i].position;
    // Written as a negated "within" so that NaN, for which every comparison is false, is refused
    // too.
    if (!(std::abs(p.x) <= kMaxTileCoordinate && std::abs(p.y) <= kMaxTileCoordinate)) {
      Place tileAt = at;
      tileAt.tile = static_cast<int>(i);
      std::ostringstream s;
      s << "lies at (" << p.x << ", " << p.y << "); tiles must lie within " << kMaxTileCoordinate
        << " of the centre on each axis";
      return Fault(tileAt, ContentErrorKind::OutOfRange, "position", s.str());
    }
  }
  return CheckSpacing(level, at);
}

std::optional<ContentError> CheckLevel(LevelContent& level, const Place& at,
                                       const TuningContent& tuning) {
  const size_t n = level.tiles.size();
  if (n < 2)
    return Fault(at, ContentErrorKind::TooFewTiles, "tiles",
                 "a level needs at least two tiles to make a path, this one has " +
                     std::to_string(n));
  if (level.tiles[0].kind != TileType::START_TILE) {
    Place tileAt = at;
    tileAt.tile = 0;
    return Fault(tileAt, ContentErrorKind::FirstTileNotStart, "kind",
                 "the first tile is where the piece starts and must be START_TILE, found " +
                     std::string(ToString(level.tiles[0].kind)));
  }
  // The index is noted when the count reaches two, so the fault points at the first surplus tile:
  // KEYs at 2, 4 and 6 give keys = 3 and secondKey = 4. With no such tile it stays -1.
  int keys = 0, doors = 0, secondKey = -1, secondDoor = -1;
  for (size_t i = 0; i < n; ++i) {
    if (level.tiles[i].kind == TileType::KEY && ++keys == 2)
      secondKey = static_cast<int>(i);
    if (level.tiles[i].kind == TileType::EXITDOOR && ++doors == 2)
      secondDoor = static_cast<int>(i);
  }
  if (keys != 1) {
    Place tileAt = at;
    tileAt.tile = secondKey;
    return Fault(tileAt, ContentErrorKind::KeyCount, "",
                 "a level needs exactly one KEY tile, this one has " + std::to_string(keys));
  }
  if (doors != 1) {
    Place tileAt = at;
    tileAt.tile = secondDoor;
    return Fault(tileAt, ContentErrorKind::ExitDoorCount, "",
                 "a level needs exactly one EXITDOOR tile, this one has " + std::to_string(doors));
  }
  return CheckPositions(level, at, tuning);
}

} // namespace

// Neighbours on the circle are a chord of 2 * radius * sin(pi / count) apart, solved here for the
// radius. Four tiles at 2.4 give about 1.70: (0, 1.70), (1.70, 0), (0, -1.70), (-1.70, 0). A
// single tile goes to the centre, as sin(pi) would divide by almost zero.
std::vector<engine::vec2> CirclePositions(size_t count, float spacing) {
  std::vector<engine::vec2> out;
  out.reserve(count);
  if (count == 0)
    return out;
  const float pi = 3.14159265358979f;
  const float radius =
      count < 2 ? 0.0f : spacing / (2.0f * std::sin(pi / static_cast<float>(count)));
  for (size_t i = 0; i < count; ++i) {
    const float a = 2.0f * pi * static_cast<float>(i) / static_cast<float>(count);
    out.emplace_back(radius * std::sin(a), radius * std::cos(a));
  }
  return out;
}

std::optional<ContentError> ValidateLevels(std::vector<LevelContent>& levels, std::string_view file,
                                           const TuningContent& tuning) {
  Place at{std::string(file)};
  if (levels.empty())
    return Fault(at, ContentErrorKind::NoLevels, "levels", "the level list is empty");
  for (size_t i = 0; i < levels.size(); ++i) {
    Place levelAt = at;
    levelAt.level = static_cast<int>(i);
    if (auto e = CheckLevel(levels[i], levelAt, tuning))
      return e;
    // Must come before the dereference below; a default plan is checked against the tuning like a
    // given one.
    if (!levels[i].plan)
      levels[i].plan = DefaultPlan(static_cast<int>(i));
    if (auto e = CheckLevelPlan(*levels[i].plan, levelAt, tuning))
      return e;
  }
  return std::nullopt;
}

} // namespace game

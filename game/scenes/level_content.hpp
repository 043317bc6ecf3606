#pragma once
// The game-play scene's content: the levels with their tiles (assets/levels.json) and the tuning
// values (assets/tuning.json). Both are checked when they are read; a file that cannot be used
// gives a ContentError naming the file, the level, the tile and what was expected, and nothing
// of it is used.
#include <cassert>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/math.hpp"
#include "game/board/tile_types.hpp"
#include "game/board/walk_reach.hpp"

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
};

struct TuningContent {
  // The die's resting orientations, Euler degrees: pos[k] rests face "Side(k+1)" on the zone.
  std::vector<engine::vec3> dicePos;
  float diceSize = 1.4f;
  float playerSpeed = 5.0f;
  float playerAngularSpeed = 720.0f;
  float tileSpacing = 2.4f; // for levels given without positions
  float horizontalFoV = 38.55f;
  float cameraBlendTime = 1.5f;
  float loadingSpeed = 0.5f; // read by the loading screens
};

struct GameContent {
  std::vector<LevelContent> levels;
  TuningContent tuning;
};

enum class ContentErrorKind {
  Unreadable,          // the file could not be opened
  Malformed,           // not JSON; line and column say where
  WrongType,           // a value of the wrong JSON type
  MissingField,        // a required field is absent
  UnknownField,        // a field this file does not have (a misspelling, usually)
  UnknownValue,        // a name that is not a value of its enumeration
  MisplacedField,      // e.g. a "reward" on a tile that is not a REWARD tile
  OutOfRange,          // a number outside what the game can use
  NoLevels,            // the level list is empty
  TooFewTiles,         // a level of fewer than two tiles
  KeyCount,            // not exactly one KEY tile
  ExitDoorCount,       // not exactly one EXITDOOR tile
  FirstTileNotStart,   // the first tile is not the START_TILE
  PositionsIncomplete, // some tiles have a position and some do not
  TilesTooClose,       // two tiles within the piece's reach of each other
  TooFewOrientations,  // fewer than six resting orientations of the die
  SameFaceDown,        // two resting orientations rest the same face down
  TooLarge,            // a file larger than kMaxContentFileBytes
};

std::string_view ToString(ContentErrorKind kind);

struct ContentError {
  ContentErrorKind kind = ContentErrorKind::Malformed;
  std::string file;
  int level = -1; // index into the level list, -1 when the error is not about a level
  int tile = -1;  // index into that level's tiles, -1 when not about a tile
  std::string field;
  int line = 0; // for Malformed: 1-based line and column of the fault
  int column = 0;
  std::string detail;

  // "assets/levels.json: levels[1].tiles[4].kind: unknown tile kind "KYE" (expected one of ...)"
  std::string Message() const;
};

// A value read from content, or the error that stopped it.
template <class T> class ContentResult {
public:
  ContentResult(T value) : value_(std::move(value)) {}
  ContentResult(ContentError error) : error_(std::move(error)) {}

  bool ok() const { return value_.has_value(); }
  explicit operator bool() const { return ok(); }
  const T& value() const& {
    assert(ok() && "check ok() before value(); error() says what went wrong");
    return *value_;
  }
  T&& value() && {
    assert(ok() && "check ok() before value(); error() says what went wrong");
    return std::move(*value_);
  }
  const ContentError& error() const {
    assert(!ok() && "error() is only there when ok() is false");
    return *error_;
  }

private:
  std::optional<T> value_;
  std::optional<ContentError> error_;
};

inline constexpr float kMinTileDistance = kBackwardReach; // the piece's reach walking back
inline constexpr size_t kDiceOrientations = 6;
// Tiles lie within this distance of the board's centre on each axis. Far out a float cannot
// tell the piece's small per-frame steps apart (at 1e30 a step is lost below the number's
// precision and the walk never arrives); within 1000 a float still resolves 0.0001, well below
// the smallest step the slowest piece takes in a frame.
inline constexpr float kMaxTileCoordinate = 1000.0f;
inline constexpr float kMaxEulerDegrees = 3600.0f; // ten turns either way
// The content files are a few kilobytes and nest six deep; these bounds refuse a runaway or
// hostile file at once instead of letting it exhaust memory or the stack.
inline constexpr size_t kMaxContentFileBytes = 16u << 20;
inline constexpr size_t kMaxContentDepth = 32;

// {"levels": [...]}; `file` names the source in errors.
ContentResult<std::vector<LevelContent>> ParseLevels(std::string_view text, std::string_view file,
                                                     const TuningContent& tuning);
ContentResult<TuningContent> ParseTuning(std::string_view text, std::string_view file);
// One document holding both: {"levels": [...], "tuning": {...}}.
ContentResult<GameContent> ParseContent(std::string_view text, std::string_view file);
// assetsDir/tuning.json, then assetsDir/levels.json (whose circle layout uses the tuning).
ContentResult<GameContent> LoadContent(const std::string& assetsDir);
// A levels file of its own ({"levels": [...]}), read and checked as LoadContent reads
// levels.json: edited levels tried before they ship.
ContentResult<std::vector<LevelContent>> LoadLevels(const std::string& path,
                                                    const TuningContent& tuning);

// The checks of the level rules on content built in code (tests, tools); ParseLevels runs them
// too. Fills in circle positions for levels given without any.
std::optional<ContentError> ValidateLevels(std::vector<LevelContent>& levels, std::string_view file,
                                           const TuningContent& tuning);
std::optional<ContentError> ValidateTuning(const TuningContent& tuning, std::string_view file);

// `count` positions on a circle whose neighbours are `spacing` apart, the first nearest the
// camera (+z), going round toward +x.
std::vector<engine::vec2> CirclePositions(size_t count, float spacing);

} // namespace game

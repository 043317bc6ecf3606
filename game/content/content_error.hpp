#pragma once
// What a fault in the game's content files (levels, tuning) is and where it lies: a
// ContentError names the file, the level, the tile, the field and what was expected. The
// readers (content_json, tuning_content, level_content) and the level rules report through it.
#include <cassert>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace game {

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
  Duplicate,           // a value listed twice where each may stand once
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

// The content files are a few kilobytes and nest six deep; these bounds refuse a runaway or
// hostile file at once instead of letting it exhaust memory or the stack.
inline constexpr size_t kMaxContentFileBytes = 16u << 20;
inline constexpr size_t kMaxContentDepth = 32;

namespace content {

// Where the reader is: the file, and the level and tile when it is inside one.
struct Place {
  std::string file;
  int level = -1;
  int tile = -1;
};

ContentError Fault(const Place& at, ContentErrorKind kind, std::string field, std::string detail);

} // namespace content

} // namespace game

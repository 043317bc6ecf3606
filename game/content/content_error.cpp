/*
 * Gives a content fault its wording. Fault builds the error from the place being read, and Message
 * later joins file, position, path and detail into one line of text. The kind is not part of that
 * line; ToString names it separately.
 */
#include "game/content/content_error.hpp"

namespace game {

std::string_view ToString(ContentErrorKind kind) {
  switch (kind) {
  case ContentErrorKind::Unreadable:
    return "unreadable";
  case ContentErrorKind::Malformed:
    return "malformed";
  case ContentErrorKind::WrongType:
    return "wrong type";
  case ContentErrorKind::MissingField:
    return "missing field";
  case ContentErrorKind::UnknownField:
    return "unknown field";
  case ContentErrorKind::UnknownValue:
    return "unknown value";
  case ContentErrorKind::MisplacedField:
    return "misplaced field";
  case ContentErrorKind::OutOfRange:
    return "out of range";
  case ContentErrorKind::NoLevels:
    return "no levels";
  case ContentErrorKind::TooFewTiles:
    return "too few tiles";
  case ContentErrorKind::KeyCount:
    return "key count";
  case ContentErrorKind::ExitDoorCount:
    return "exit door count";
  case ContentErrorKind::FirstTileNotStart:
    return "first tile not start";
  case ContentErrorKind::PositionsIncomplete:
    return "positions incomplete";
  case ContentErrorKind::TilesTooClose:
    return "tiles too close";
  case ContentErrorKind::TooFewOrientations:
    return "too few orientations";
  case ContentErrorKind::SameFaceDown:
    return "same face down";
  case ContentErrorKind::TooLarge:
    return "too large";
  case ContentErrorKind::Duplicate:
    return "duplicate";
  }
  // Reached only by a value that matches no case. With no default above, the compiler can point
  // out a kind that has no name yet.
  return "content error";
}

std::string ContentError::Message() const {
  std::string where;
  if (level >= 0) {
    where = "levels[" + std::to_string(level) + "]";
    // A tile index counts only inside a level, so a tile without a level is not printed.
    if (tile >= 0)
      where += ".tiles[" + std::to_string(tile) + "]";
  }
  if (!field.empty())
    where += (where.empty() ? "" : ".") + field;
  std::string out = file;
  if (line > 0)
    out += ":" + std::to_string(line) + ":" + std::to_string(column);
  out += ": ";
  if (!where.empty())
    out += where + ": ";
  return out + detail;
}

namespace content {

// Line and column are not set here: they stay as a new ContentError has them.
ContentError Fault(const Place& at, ContentErrorKind kind, std::string field, std::string detail) {
  ContentError e;
  e.kind = kind;
  e.file = at.file;
  e.level = at.level;
  e.tile = at.tile;
  e.field = std::move(field);
  e.detail = std::move(detail);
  return e;
}

} // namespace content

} // namespace game

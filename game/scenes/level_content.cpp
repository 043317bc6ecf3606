/*
 * Turns the JSON text of levels and tuning into checked game content, or into one error that names
 * the file and the spot. Text goes through a bounded parse, then through readers that check types
 * and ranges field by field, then through rules about the level or tuning as a whole. Checks hand
 * back an empty optional to go on and a ContentError to stop, so the first fault found ends the
 * load. Tuning has to be read before levels, because the level rules use its tile spacing.
 * Validating levels also changes them: tiles without positions are laid on a circle, and after
 * success each tile has a position.
 */
#include "game/scenes/level_content.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <unordered_map>

#include "engine/data/bounded_json.hpp"

namespace game {

using Json = nlohmann::json;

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
  }
  // Reached only by a value that is none of the cases above. With no default in the switch,
  // compilers can warn when a new kind is added without its text.
  return "content error";
}

// Joins the file, the text position, the place and the detail, skipping whatever is not set. Level
// 2, tile 5 and field "clue" in levels.json give "levels.json: levels[2].tiles[5].clue: " followed
// by the detail.
std::string ContentError::Message() const {
  std::string where;
  if (level >= 0) {
    where = "levels[" + std::to_string(level) + "]";
    // A tile index means nothing without its level, so it is printed only inside one.
    if (tile >= 0)
      where += ".tiles[" + std::to_string(tile) + "]";
  }
  // The dot joins the field to a level or tile; a field with neither, such as "dice.size", stands
  // alone.
  if (!field.empty())
    where += (where.empty() ? "" : ".") + field;
  std::string out = file;
  // Faults found after the parse carry no line, and the message then goes straight from the file
  // name to the place.
  if (line > 0)
    out += ":" + std::to_string(line) + ":" + std::to_string(column);
  out += ": ";
  if (!where.empty())
    out += where + ": ";
  return out + detail;
}

namespace {

// ---- reading JSON within bounds, keeping where a parse failed ----

std::optional<ContentError> ParseJson(std::string_view text, std::string_view file, Json& out) {
  const auto error = engine::ParseBoundedJson(text, {kMaxContentFileBytes, kMaxContentDepth}, out);
  if (!error)
    return std::nullopt;
  // Only a failed parse has a line and column to report. Later checks work on the parsed document
  // and locate their faults by level, tile and field instead.
  ContentError e;
  e.kind = ContentErrorKind::Malformed;
  e.file = std::string(file);
  e.line = error->line;
  e.column = error->column;
  e.detail = "not valid JSON: " + error->reason;
  return e;
}

// ---- the reader: walks a document and reports the first fault with its place ----

struct Place {
  // The file comes first so that Place{path} sets it and leaves both indices at -1, which means
  // "not inside a level" or "not inside a tile". Readers copy a Place before setting an index, so
  // the caller's own place stays right for the next element.
  std::string file;
  int level = -1;
  int tile = -1;
};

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

std::string TypeName(const Json& j) {
  return j.type_name();
}

// Refuses any key outside `allowed`, so a misspelt optional field is reported instead of being
// silently skipped. `obj` must already be known to be an object, since asking for a key while
// walking an array throws. `prefix` only completes the reported name: "dice." and "sise" give
// "dice.sise".
std::optional<ContentError> OnlyFields(const Json& obj, const Place& at, const std::string& prefix,
                                       std::initializer_list<std::string_view> allowed) {
  for (auto it = obj.begin(); it != obj.end(); ++it) {
    bool known = false;
    for (std::string_view a : allowed)
      known |= it.key() == a;
    if (!known) {
      std::string list;
      for (std::string_view a : allowed)
        list += (list.empty() ? "" : ", ") + std::string(a);
      // The key is text from the file, so it goes through PrintableText before it enters a
      // message.
      const std::string key = engine::PrintableText(it.key());
      return Fault(at, ContentErrorKind::UnknownField, prefix + key,
                   "unknown field \"" + key + "\" (this object has: " + list + ")");
    }
  }
  return std::nullopt;
}

// Null means the key is absent. A key whose value is JSON null still gives a pointer, so callers
// report it as a wrong type and not as missing. The pointer leads into `obj` and is valid only
// while that document lives unchanged.
const Json* Member(const Json& obj, std::string_view name) {
  auto it = obj.find(name);
  return it == obj.end() ? nullptr : &*it;
}

// Reads a number that must be there; absence is an error, unlike in ReadEnum. `out` is written
// only on success, so a refused value never reaches the content.
std::optional<ContentError> ReadNumber(const Json& obj, const Place& at, const std::string& prefix,
                                       std::string_view name, float& out, float min, float max) {
  const Json* v = Member(obj, name);
  const std::string field = prefix + std::string(name);
  if (!v)
    return Fault(at, ContentErrorKind::MissingField, field, "required number is missing");
  if (!v->is_number())
    return Fault(at, ContentErrorKind::WrongType, field,
                 "expected a number, found " + TypeName(*v));
  const double d = v->get<double>();
  // Written as a negated test so that NaN, for which both comparisons are false, is refused too.
  if (!(d >= min && d <= max)) {
    std::ostringstream s;
    s << "must lie between " << min << " and " << max << ", found " << d;
    return Fault(at, ContentErrorKind::OutOfRange, field, s.str());
  }
  out = static_cast<float>(d);
  return std::nullopt;
}

// Kept as a double so it can bound a double before the conversion to float; converting a value
// beyond float's range is undefined behaviour.
constexpr double kLargestFloat = std::numeric_limits<float>::max();

// `n` numbers, each within +-`limit` once converted to float.
std::optional<ContentError> ReadVector(const Json& v, const Place& at, const std::string& field,
                                       size_t n, float limit, float* out) {
  // A wrong length and a wrong type share one error kind; the text tells them apart by giving
  // either the array's size or the type found.
  if (!v.is_array() || v.size() != n) {
    return Fault(at, ContentErrorKind::WrongType, field,
                 "expected an array of " + std::to_string(n) + " numbers, found " +
                     (v.is_array() ? "an array of " + std::to_string(v.size()) : TypeName(v)));
  }
  for (size_t i = 0; i < n; ++i) {
    const std::string element = field + "[" + std::to_string(i) + "]";
    if (!v[i].is_number())
      return Fault(at, ContentErrorKind::WrongType, element,
                   "expected a number, found " + TypeName(v[i]));
    // Checked as the float the game keeps: 1e39 is a finite double but no float.
    const float f =
        static_cast<float>(std::clamp(v[i].get<double>(), -kLargestFloat, kLargestFloat));
    // 1e39 has been clamped to about 3.4e38 by now and is compared with the limit as that. The
    // message prints the number as the file gives it, not the clamped one.
    if (!(std::abs(f) <= limit)) {
      std::ostringstream s;
      s << "must lie between " << -limit << " and " << limit << ", found " << v[i].get<double>();
      return Fault(at, ContentErrorKind::OutOfRange, element, s.str());
    }
    // Elements before a faulty one have already been written when an error comes back, so `out`
    // may be used only after success.
    out[i] = f;
  }
  return std::nullopt;
}

template <class E> std::string ValueList(std::initializer_list<E> values) {
  std::string list;
  for (E v : values)
    list += (list.empty() ? "" : ", ") + std::string(ToString(v));
  return list;
}

// This list and the three below are written by hand and serve only the error messages. A new
// enumerator has to be added here as well, or the message will not offer it.
std::string AllTileTypes() {
  return ValueList({TileType::None, TileType::START_TILE, TileType::KEY, TileType::CLUE,
                    TileType::REWARD, TileType::PUNISHMENT, TileType::EXITDOOR});
}
std::string AllRewardTypes() {
  using R = RewardType;
  return ValueList({R::NONE, R::KEYS, R::GEMS, R::LOCKS, R::LOCKPIN, R::MAGINSTICK,
                    R::EXTRA_ENERGY_BAR, R::ENERGY_GETS_FULL, R::NO_ENERGY_CONSUME});
}
std::string AllPunishmentTypes() {
  using P = PunishmentType;
  return ValueList({P::NONE, P::MOVE_2_BACKWARDS, P::MOVE_4_BACKWARDS, P::MOVE_3_BACKWARDS,
                    P::ENERGY_GET_HALF, P::LOCK_15_SEC, P::LOCK_ONE_MINUTE, P::MOVE_TO_START,
                    P::LOST_ALL_REWARD, P::GAME_OVER, P::GAME_RESTART});
}
std::string AllTextureTypes() {
  using T = TextureType;
  return ValueList({T::NONE, T::LAVA, T::ROCK, T::WATER, T::MUD, T::GRASS});
}

// An enumeration given by name: `parse` maps the name, `all` lists the names for the message.
template <class E, class ParseFn>
std::optional<ContentError> ReadEnum(const Json& obj, const Place& at, std::string_view name,
                                     const char* what, ParseFn parse, const std::string& all,
                                     E& out) {
  const Json* v = Member(obj, name);
  if (!v)
    return std::nullopt; // optional: the field keeps its NONE
  const std::string field(name);
  if (!v->is_string())
    return Fault(at, ContentErrorKind::WrongType, field,
                 std::string("expected a ") + what + " name, found " + TypeName(*v));
  // get_ref throws if the value is not a string, so the type check above has to come first. The
  // reference points into the document and saves a copy.
  const std::string& s = v->get_ref<const std::string&>();
  std::optional<E> e = parse(s);
  if (!e)
    return Fault(at, ContentErrorKind::UnknownValue, field,
                 std::string("unknown ") + what + " \"" + engine::PrintableText(s) +
                     "\" (expected one of " + all + ")");
  out = *e;
  return std::nullopt;
}

// Expects a freshly made tile, because fields absent from the JSON keep whatever `t` already
// holds. Values are read before their fit with the kind is checked, so an unknown reward name on a
// KEY tile is reported as unknown, not as misplaced.
std::optional<ContentError> ReadTile(const Json& j, const Place& at, TileContent& t) {
  if (!j.is_object())
    return Fault(at, ContentErrorKind::WrongType, "",
                 "expected a tile object, found " + TypeName(j));
  if (auto e =
          OnlyFields(j, at, "", {"kind", "reward", "punishment", "texture", "clue", "position"}))
    return e;
  // ReadEnum takes an absent field as optional, so without this test a tile with no kind would
  // quietly keep the default one.
  if (!Member(j, "kind"))
    return Fault(at, ContentErrorKind::MissingField, "kind",
                 "every tile needs a kind (one of " + AllTileTypes() + ")");
  if (auto e = ReadEnum(j, at, "kind", "tile kind", ParseTileType, AllTileTypes(), t.kind))
    return e;
  if (auto e =
          ReadEnum(j, at, "reward", "reward type", ParseRewardType, AllRewardTypes(), t.reward))
    return e;
  if (auto e = ReadEnum(j, at, "punishment", "punishment type", ParsePunishmentType,
                        AllPunishmentTypes(), t.punishment))
    return e;
  if (auto e = ReadEnum(j, at, "texture", "ground texture", ParseTextureType, AllTextureTypes(),
                        t.texture))
    return e;
  if (const Json* c = Member(j, "clue")) {
    if (!c->is_string())
      return Fault(at, ContentErrorKind::WrongType, "clue",
                   "expected a text, found " + TypeName(*c));
    t.clue = c->get<std::string>();
  }
  if (const Json* p = Member(j, "position")) {
    float xz[2];
    if (auto e = ReadVector(*p, at, "position", 2, kMaxTileCoordinate, xz))
      return e;
    // The file's second number is the board's z, kept in the vector's y; the spacing check reads
    // it back the same way.
    t.position = engine::vec2(xz[0], xz[1]);
  }
  // A parameter on a tile of another kind is never read: it is a slip in the file.
  if (Member(j, "reward") && t.kind != TileType::REWARD)
    return Fault(at, ContentErrorKind::MisplacedField, "reward",
                 "only REWARD tiles take a reward, this tile is " + std::string(ToString(t.kind)));
  // These tests look at presence, not value: even an explicit NONE is refused on a tile of another
  // kind. Texture and position have no such test, as tiles of any kind may carry them.
  if (Member(j, "punishment") && t.kind != TileType::PUNISHMENT)
    return Fault(at, ContentErrorKind::MisplacedField, "punishment",
                 "only PUNISHMENT tiles take a punishment, this tile is " +
                     std::string(ToString(t.kind)));
  if (Member(j, "clue") && t.kind != TileType::CLUE)
    return Fault(at, ContentErrorKind::MisplacedField, "clue",
                 "only CLUE tiles show a clue, this tile is " + std::string(ToString(t.kind)));
  return std::nullopt;
}

// Reads a level's shape only: name and hint may be absent, tiles may not. How many tiles there are
// and which kinds they have is judged later by CheckLevel, so an empty array gets through here.
std::optional<ContentError> ReadLevel(const Json& j, const Place& at, LevelContent& level) {
  if (!j.is_object())
    return Fault(at, ContentErrorKind::WrongType, "",
                 "expected a level object, found " + TypeName(j));
  if (auto e = OnlyFields(j, at, "", {"name", "hint", "tiles"}))
    return e;
  for (std::string_view textField : {"name", "hint"}) {
    if (const Json* v = Member(j, textField)) {
      if (!v->is_string())
        return Fault(at, ContentErrorKind::WrongType, std::string(textField),
                     "expected a text, found " + TypeName(*v));
      (textField == "name" ? level.name : level.hint) = v->get<std::string>();
    }
  }
  const Json* tiles = Member(j, "tiles");
  if (!tiles)
    return Fault(at, ContentErrorKind::MissingField, "tiles", "every level needs its tiles");
  if (!tiles->is_array())
    return Fault(at, ContentErrorKind::WrongType, "tiles",
                 "expected an array of tiles, found " + TypeName(*tiles));
  // Sized before the loop so that each tile is read straight into its slot, and a tile's index in
  // the content equals its index in the file and in error messages.
  level.tiles.resize(tiles->size());
  for (size_t i = 0; i < tiles->size(); ++i) {
    Place tileAt = at;
    tileAt.tile = static_cast<int>(i);
    if (auto e = ReadTile((*tiles)[i], tileAt, level.tiles[i]))
      return e;
  }
  return std::nullopt;
}

// Accepts an empty list; ValidateLevels is what refuses it.
std::optional<ContentError> ReadLevels(const Json& levels, const Place& at,
                                       std::vector<LevelContent>& out) {
  if (!levels.is_array())
    return Fault(at, ContentErrorKind::WrongType, "levels",
                 "expected an array of levels, found " + TypeName(levels));
  out.resize(levels.size());
  for (size_t i = 0; i < levels.size(); ++i) {
    Place levelAt = at;
    levelAt.level = static_cast<int>(i);
    if (auto e = ReadLevel(levels[i], levelAt, out[i]))
      return e;
  }
  return std::nullopt;
}

// Reads the sections in a fixed order, dice, player, board, camera and then the loading speed,
// whatever their order in the text. With several faults, the one in the earliest of these is
// reported.
std::optional<ContentError> ReadTuning(const Json& j, const Place& at, TuningContent& t) {
  if (!j.is_object())
    return Fault(at, ContentErrorKind::WrongType, "",
                 "expected the tuning object, found " + TypeName(j));
  if (auto e = OnlyFields(j, at, "", {"dice", "player", "board", "camera", "loadingSpeed"}))
    return e;
  // Finds a required section and points `out` at it. Only after an empty return is `out` non-null
  // and an object, which is what lets the code below dereference it.
  auto section = [&](std::string_view name, const Json*& out) -> std::optional<ContentError> {
    out = Member(j, name);
    if (!out)
      return Fault(at, ContentErrorKind::MissingField, std::string(name),
                   "required section is missing");
    if (!out->is_object())
      return Fault(at, ContentErrorKind::WrongType, std::string(name),
                   "expected an object, found " + TypeName(*out));
    return std::nullopt;
  };
  const Json *dice = nullptr, *player = nullptr, *board = nullptr, *camera = nullptr;
  if (auto e = section("dice", dice))
    return e;
  if (auto e = OnlyFields(*dice, at, "dice.", {"size", "pos"}))
    return e;
  if (auto e = ReadNumber(*dice, at, "dice.", "size", t.diceSize, 0.2f, 3.0f))
    return e;
  const Json* pos = Member(*dice, "pos");
  if (!pos)
    return Fault(at, ContentErrorKind::MissingField, "dice.pos",
                 "the die's six resting orientations are missing");
  if (!pos->is_array())
    return Fault(at, ContentErrorKind::WrongType, "dice.pos",
                 "expected an array of Euler angles, found " + TypeName(*pos));
  // No count is asked for here; ValidateTuning refuses a list with fewer than six orientations.
  t.dicePos.resize(pos->size());
  for (size_t i = 0; i < pos->size(); ++i) {
    float v[3];
    // ReadVector adds its own index to this name, so a bad second angle of the third orientation
    // is reported as "dice.pos[2][1]".
    if (auto e = ReadVector((*pos)[i], at, "dice.pos[" + std::to_string(i) + "]", 3,
                            kMaxEulerDegrees, v))
      return e;
    t.dicePos[i] = engine::vec3(v[0], v[1], v[2]);
  }

  if (auto e = section("player", player))
    return e;
  if (auto e = OnlyFields(*player, at, "player.", {"speed", "angularSpeed"}))
    return e;
  if (auto e = ReadNumber(*player, at, "player.", "speed", t.playerSpeed, 0.1f, 100.0f))
    return e;
  if (auto e =
          ReadNumber(*player, at, "player.", "angularSpeed", t.playerAngularSpeed, 1.0f, 10000.0f))
    return e;

  if (auto e = section("board", board))
    return e;
  if (auto e = OnlyFields(*board, at, "board.", {"tileSpacing"}))
    return e;
  // This range is only the outer bound. ValidateTuning also demands more than kMinTileDistance.
  if (auto e = ReadNumber(*board, at, "board.", "tileSpacing", t.tileSpacing, 0.0f, 20.0f))
    return e;

  if (auto e = section("camera", camera))
    return e;
  if (auto e = OnlyFields(*camera, at, "camera.", {"horizontalFoV", "blendTime"}))
    return e;
  if (auto e = ReadNumber(*camera, at, "camera.", "horizontalFoV", t.horizontalFoV, 1.0f, 170.0f))
    return e;
  if (auto e = ReadNumber(*camera, at, "camera.", "blendTime", t.cameraBlendTime, 0.0f, 10.0f))
    return e;

  // The loading speed sits at the root of the object and not in a section, hence the empty prefix.
  if (auto e = ReadNumber(j, at, "", "loadingSpeed", t.loadingSpeed, 0.01f, 100.0f))
    return e;
  // Runs last because it needs both the orientations and the tile spacing filled in.
  return ValidateTuning(t, at.file);
}

// The file's text, or the error that stopped reading it.
ContentResult<std::string> ReadFile(const std::string& path) {
  // Binary mode keeps the bytes as they are on disk, with no newline translation, so the size
  // compared with the limit is the real one.
  std::ifstream in(path, std::ios::binary);
  // Passing an error code keeps is_directory from throwing. The directory test is needed because
  // on some systems a directory opens as a stream and fails only when read.
  std::error_code ec;
  if (!in || std::filesystem::is_directory(path, ec))
    return Fault(Place{path}, ContentErrorKind::Unreadable, "", "cannot open the file");
  std::string text;
  char chunk[16384];
  // Tests gcount and not the stream's state, because the last, short chunk sets the fail flag
  // although it delivered bytes. A 20000-byte file within the limit arrives as 16384 and then 3616
  // bytes, and the next read gives 0 and ends the loop. An oversized file is dropped at most one
  // chunk past the limit, not read whole.
  while (text.size() <= kMaxContentFileBytes && in.read(chunk, sizeof chunk).gcount() > 0)
    text.append(chunk, static_cast<size_t>(in.gcount()));
  // End of file sets only the eof and fail flags; bad means the read itself broke, so the text
  // collected so far may be cut short.
  if (in.bad())
    return Fault(Place{path}, ContentErrorKind::Unreadable, "", "cannot read the file");
  if (text.size() > kMaxContentFileBytes)
    return Fault(Place{path}, ContentErrorKind::TooLarge, "",
                 "the file is larger than the " + std::to_string(kMaxContentFileBytes) +
                     " bytes content may take");
  return text;
}

// ---- the level rules ----

// The piece counts a step as done within reach of the next tile: two tiles closer than that
// would end steps early. The tiles go into a grid of cells kMinTileDistance wide, so a tile is
// compared only with those in its own cell and the eight around it; the first tile found too
// close to an earlier one is named, with the earliest such tile.
std::optional<ContentError> CheckSpacing(const LevelContent& level, const Place& at) {
  // Holds the indices of tiles already checked, by cell. Each tile looks only at earlier ones, so
  // a pair is compared at most once.
  std::unordered_map<std::uint64_t, std::vector<size_t>> cells;
  const auto cellOf = [](float v) {
    // floor, not truncation, which would put -0.5 and 0.5 cells both into cell 0 and make that
    // cell twice as wide. The cast needs the result to fit 32 bits, which is why CheckPositions
    // bounds the coordinates before calling this check.
    return static_cast<std::int32_t>(std::floor(v / kMinTileDistance));
  };
  const auto key = [](std::int32_t x, std::int32_t z) {
    // Each half goes through an unsigned 32-bit value first, or a negative z would extend its sign
    // over the x half. Cell (1, -1) becomes 0x00000001FFFFFFFF.
    return (std::uint64_t{static_cast<std::uint32_t>(x)} << 32) | static_cast<std::uint32_t>(z);
  };
  for (size_t k = 0; k < level.tiles.size(); ++k) {
    const engine::vec2 p = *level.tiles[k].position;
    const std::int32_t cx = cellOf(p.x), cz = cellOf(p.y);
    std::optional<size_t> nearest;
    float distance = 0.0f;
    // One cell to each side is enough: tiles no more than a cell's width apart differ by at most
    // one cell on each axis.
    for (std::int32_t dx = -1; dx <= 1; ++dx) {
      for (std::int32_t dz = -1; dz <= 1; ++dz) {
        const auto cell = cells.find(key(cx + dx, cz + dz));
        if (cell == cells.end())
          continue;
        for (size_t i : cell->second) {
          const float d = glm::distance(p, *level.tiles[i].position);
          // Keeps the lowest index, not the shortest distance, so the message does not depend on
          // the order in which cells are visited. A distance of exactly kMinTileDistance already
          // counts as too close.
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
    // Added only after its own check, so a tile is never compared with itself.
    cells[key(cx, cz)].push_back(k);
  }
  return std::nullopt;
}

// Either every tile has a position or none has. In the second case the circle's positions are
// written into `level`, so later code can read a position without testing for it.
std::optional<ContentError> CheckPositions(LevelContent& level, const Place& at,
                                           const TuningContent& tuning) {
  const size_t n = level.tiles.size();
  size_t placed = 0;
  for (const TileContent& t : level.tiles)
    placed += t.position.has_value();
  if (placed != 0 && placed != n) {
    // At least one tile lacks a position here, so the loop always returns; it names the first such
    // tile.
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
  if (placed == 0) {
    const std::vector<engine::vec2> ring = CirclePositions(n, tuning.tileSpacing);
    for (size_t i = 0; i < n; ++i)
      level.tiles[i].position = ring[i];
  }
  // Positions from the file were bounded as they were read, but a circle's radius grows with its
  // tile count: 100 tiles at spacing 2 need a radius of about 31.8. This must also come before
  // CheckSpacing, whose cell numbers rely on bounded coordinates.
  for (size_t i = 0; i < n; ++i) {
    const engine::vec2 p = *level.tiles[i].position;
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

// The count is checked first because the next test reads tile 0. Positions come last, so a level
// with wrong kinds is refused before any position is filled in.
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
  // The index of the second KEY or EXITDOOR is the tile to blame when there are too many. With
  // none it stays -1, and the fault then names the level alone.
  int keys = 0, doors = 0, secondKey = -1, secondDoor = -1;
  for (size_t i = 0; i < n; ++i) {
    // The counter goes up only on a KEY tile, because && skips its right side otherwise, and
    // equals 2 just once, so a third key does not replace the recorded index.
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

// The face of the die that an orientation (Euler degrees) turns down: the face whose outward
// direction ends up pointing most nearly down. Faces are numbered as on the die's model: Side1
// faces down unturned, then +z, +x, -x, -z and +y.
int FaceDown(engine::vec3 euler) {
  // The order of this table is the numbering: index 0 is Side1 and index 5 is Side6. Reordering it
  // changes which side the error messages name.
  static const engine::vec3 kFaces[kDiceOrientations] = {{0, -1, 0}, {0, 0, 1},  {1, 0, 0},
                                                         {-1, 0, 0}, {0, 0, -1}, {0, 1, 0}};
  const engine::quat turn = engine::QuatFromEuler(euler);
  int down = 0;
  // Higher than the y of any unit vector, so the first face is always taken. On an exact tie the
  // earlier face stays.
  float lowest = 2.0f;
  for (int face = 0; face < static_cast<int>(kDiceOrientations); ++face) {
    // Unturned, the six y values are -1, 0, 0, 0, 0 and 1, so face 0, Side1, is the one down.
    const float y = (turn * kFaces[face]).y;
    if (y < lowest) {
      lowest = y;
      down = face;
    }
  }
  return down;
}

// Each of the six resting orientations must rest a different face down: a die that can land
// on one face twice can never show some count, and a level that needs it is never finished.
std::optional<ContentError> CheckFacesDown(const std::vector<engine::vec3>& pos, const Place& at) {
  // Holds, per face, the orientation that first rested on it, or -1 for none yet. The list must
  // have as many entries as there are orientations: one left out would be 0 and read as already
  // taken by dice.pos[0].
  int firstWith[kDiceOrientations] = {-1, -1, -1, -1, -1, -1};
  // Indexes `pos` up to six without looking at its size; ValidateTuning checks the size before
  // calling. If entries 0 and 3 rest the same face down, the fault is placed on dice.pos[3] and
  // mentions dice.pos[0].
  for (size_t k = 0; k < kDiceOrientations; ++k) {
    const int face = FaceDown(pos[k]);
    if (firstWith[face] >= 0) {
      return Fault(at, ContentErrorKind::SameFaceDown, "dice.pos[" + std::to_string(k) + "]",
                   "rests face Side" + std::to_string(face + 1) + " down, as dice.pos[" +
                       std::to_string(firstWith[face]) +
                       "] does; the six orientations must each rest a different face down");
    }
    firstWith[face] = static_cast<int>(k);
  }
  return std::nullopt;
}

} // namespace

// Lays `count` points evenly on a circle so that neighbours are `spacing` apart in a straight
// line, not along the arc. Four points at spacing 2 get a radius of 2 / (2 * sin 45°), about
// 1.414: (0, 1.414), (1.414, 0), (0, -1.414), (-1.414, 0).
std::vector<engine::vec2> CirclePositions(size_t count, float spacing) {
  std::vector<engine::vec2> out;
  out.reserve(count);
  if (count == 0)
    return out;
  const float pi = 3.14159265358979f;
  // With one point the sine of pi is all but zero and the radius would blow up, so a single point
  // goes to the centre.
  const float radius =
      count < 2 ? 0.0f : spacing / (2.0f * std::sin(pi / static_cast<float>(count)));
  for (size_t i = 0; i < count; ++i) {
    const float a = 2.0f * pi * static_cast<float>(i) / static_cast<float>(count);
    // Sine for x and cosine for z put the first point on the +z axis, with the following ones
    // going round towards +x.
    out.emplace_back(radius * std::sin(a), radius * std::cos(a));
  }
  return out;
}

// Also usable on tuning that did not come from JSON, as it relies on no earlier range check for
// these values. The size test has to precede CheckFacesDown, which reads six entries.
std::optional<ContentError> ValidateTuning(const TuningContent& tuning, std::string_view file) {
  Place at{std::string(file)};
  if (tuning.dicePos.size() < kDiceOrientations)
    return Fault(at, ContentErrorKind::TooFewOrientations, "dice.pos",
                 "the die needs six resting orientations, one per face, found " +
                     std::to_string(tuning.dicePos.size()));
  if (auto e = CheckFacesDown(tuning.dicePos, at))
    return e;
  // Refuses equality too, matching CheckSpacing, which counts that distance as too close. It
  // applies even when all levels bring their own positions.
  if (tuning.tileSpacing <= kMinTileDistance) {
    std::ostringstream s;
    s << "tiles laid on a circle must be more than " << kMinTileDistance << " apart, found "
      << tuning.tileSpacing;
    return Fault(at, ContentErrorKind::OutOfRange, "board.tileSpacing", s.str());
  }
  return std::nullopt;
}

// Takes the levels by non-const reference because CheckPositions fills in missing positions. After
// an error, levels before the faulty one may already have theirs, so the list should be dropped.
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
  }
  return std::nullopt;
}

namespace {

// The file's root: an object (`expected` says with what) holding only `fields`.
std::optional<ContentError> ParseRootObject(std::string_view text, std::string_view file,
                                            std::string_view expected,
                                            std::initializer_list<std::string_view> fields,
                                            Json& doc) {
  // The steps depend on each other: the parse fills `doc`, the object test allows walking its
  // keys, and only then are the keys compared with `fields`.
  if (auto e = ParseJson(text, file, doc))
    return e;
  const Place at{std::string(file)};
  if (!doc.is_object())
    return Fault(at, ContentErrorKind::WrongType, "",
                 "expected " + std::string(expected) + ", found " + TypeName(doc));
  return OnlyFields(doc, at, "", fields);
}

// The root's "levels" list, read and checked against `tuning`.
std::optional<ContentError> ReadLevelList(const Json& doc, std::string_view file,
                                          const TuningContent& tuning,
                                          std::vector<LevelContent>& out) {
  const Place at{std::string(file)};
  const Json* levels = Member(doc, "levels");
  if (!levels)
    return Fault(at, ContentErrorKind::MissingField, "levels", "the level list is missing");
  if (auto e = ReadLevels(*levels, at, out))
    return e;
  // Reading has to finish first: the rules look at whole levels, such as the number of KEY tiles,
  // which no single tile can show.
  return ValidateLevels(out, file, tuning);
}

} // namespace

ContentResult<std::vector<LevelContent>> ParseLevels(std::string_view text, std::string_view file,
                                                     const TuningContent& tuning) {
  Json doc;
  if (auto e = ParseRootObject(text, file, "an object with \"levels\"", {"levels"}, doc))
    return *e;
  std::vector<LevelContent> out;
  if (auto e = ReadLevelList(doc, file, tuning, out))
    return *e;
  return out;
}

ContentResult<TuningContent> ParseTuning(std::string_view text, std::string_view file) {
  Json doc;
  // Skips ParseRootObject because ReadTuning itself checks that the root is an object and which
  // fields it holds.
  if (auto e = ParseJson(text, file, doc))
    return *e;
  TuningContent t;
  if (auto e = ReadTuning(doc, Place{std::string(file)}, t))
    return *e;
  return t;
}

// Reads one document that holds both parts. The tuning is taken first wherever it stands in the
// text, since the levels are checked against it.
ContentResult<GameContent> ParseContent(std::string_view text, std::string_view file) {
  Json doc;
  if (auto e = ParseRootObject(text, file, "an object with \"levels\" and \"tuning\"",
                               {"levels", "tuning"}, doc))
    return *e;
  const Place at{std::string(file)};
  GameContent content;
  const Json* tuning = Member(doc, "tuning");
  if (!tuning)
    return Fault(at, ContentErrorKind::MissingField, "tuning", "the tuning object is missing");
  Place tuningAt = at;
  if (auto e = ReadTuning(*tuning, tuningAt, content.tuning)) {
    // ReadTuning names fields from its own root, so the outer name is added here: "dice.size"
    // becomes "tuning.dice.size". An empty field, as when the tuning is not an object, becomes
    // plain "tuning" without a dot.
    e->field = "tuning" + std::string(e->field.empty() ? "" : ".") + e->field;
    return *e;
  }
  if (auto e = ReadLevelList(doc, file, content.tuning, content.levels))
    return *e;
  return content;
}

// Reads the tuning file completely before opening the levels file, so with faults in both only the
// tuning's is reported. Content comes back only when both parts passed; a failure returns the
// error and no half-filled content.
ContentResult<GameContent> LoadContent(const std::string& assetsDir) {
  GameContent content;
  const std::string tuningPath = assetsDir + "/tuning.json";
  const std::string levelsPath = assetsDir + "/levels.json";
  ContentResult<std::string> tuningText = ReadFile(tuningPath);
  if (!tuningText)
    return tuningText.error();
  auto tuning = ParseTuning(tuningText.value(), tuningPath);
  if (!tuning)
    return tuning.error();
  content.tuning = std::move(tuning).value();
  auto levels = LoadLevels(levelsPath, content.tuning);
  if (!levels)
    return levels.error();
  content.levels = std::move(levels).value();
  return content;
}

// The path also serves as the file name in error messages. The tuning passed in should already be
// validated, since its spacing lays out levels without positions.
ContentResult<std::vector<LevelContent>> LoadLevels(const std::string& path,
                                                    const TuningContent& tuning) {
  ContentResult<std::string> text = ReadFile(path);
  if (!text)
    return text.error();
  return ParseLevels(text.value(), path, tuning);
}

} // namespace game

/*
 * Builds the game's content from JSON text, from the root down: the list readers pass each element
 * on with a copy of the Place narrowed to that level or tile. The readers fill a value their
 * caller owns, and the first fault is returned in its stead, so half-read content does not get
 * out. Tuning must be ready before the levels, because the check that follows the reading of the
 * level list uses it. The Load functions add the file access to this, and LoadContent joins the
 * two files.
 */
#include "game/content/level_content.hpp"

#include <initializer_list>
#include <utility>

#include "game/board/tile_kinds.hpp"
#include "game/content/content_json.hpp"
#include "game/content/level_plan_content.hpp"

namespace game {

using namespace content; // the readers' shared steps and the place of a fault

namespace {

// "REWARD": the kinds whose tiles carry `parameter`.
std::string KindsTaking(TileParameter parameter) {
  // Built from the kind table, so the message follows when a kind's parameter changes. One
  // matching kind gives its name alone, two are joined by " and ".
  std::string kinds;
  for (TileType t : AllTileTypes()) {
    if (KindOf(t).parameter == parameter)
      kinds += (kinds.empty() ? "" : " and ") + std::string(KindOf(t).name);
  }
  return kinds;
}

std::optional<ContentError> ReadTile(const Json& j, const Place& at, TileContent& t) {
  if (!j.is_object())
    return Fault(at, ContentErrorKind::WrongType, "",
                 "expected a tile object, found " + TypeName(j));
  if (auto e =
          OnlyFields(j, at, "", {"kind", "reward", "punishment", "texture", "clue", "position"}))
    return e;
  // Asked for separately because ReadEnum takes an absent field as optional and would silently
  // leave t.kind as it was.
  if (!Member(j, "kind"))
    return Fault(at, ContentErrorKind::MissingField, "kind",
                 "every tile needs a kind (one of " + TileTypeNames() + ")");
  if (auto e = ReadEnum(j, at, "kind", "tile kind", ParseTileType, TileTypeNames(), t.kind))
    return e;
  // The optional names are read whatever the kind is, so a misspelt reward on a tile that takes
  // none is reported as UnknownValue, ahead of the MisplacedField test below.
  if (auto e = ReadEnum(j, at, "reward", "reward type", ParseRewardType, NamesIn(kRewardTypeNames),
                        t.reward))
    return e;
  if (auto e = ReadEnum(j, at, "punishment", "punishment type", ParsePunishmentType,
                        NamesIn(kPunishmentTypeNames), t.punishment))
    return e;
  if (auto e = ReadEnum(j, at, "texture", "ground texture", ParseTextureType,
                        NamesIn(kTextureTypeNames), t.texture))
    return e;
  if (const Json* c = Member(j, "clue")) {
    if (!c->is_string())
      return Fault(at, ContentErrorKind::WrongType, "clue",
                   "expected a text, found " + TypeName(*c));
    t.clue = c->get<std::string>();
  }
  if (const Json* p = Member(j, "position")) {
    // A local pair takes the numbers first, so t.position is set only when both are good.
    float xz[2];
    if (auto e = ReadVector(*p, at, "position", 2, kMaxTileCoordinate, xz))
      return e;
    t.position = engine::vec2(xz[0], xz[1]);
  }
  // A parameter on a tile of another kind is never read: it is a slip in the file.
  const TileParameter takes = KindOf(t.kind).parameter;
  struct Parameter {
    TileParameter parameter;
    const char* field;
    const char* says;
  };
  for (const Parameter& p :
       {Parameter{TileParameter::Reward, "reward", "take a reward"},
        Parameter{TileParameter::Punishment, "punishment", "take a punishment"},
        Parameter{TileParameter::Clue, "clue", "show a clue"}}) {
    // The JSON is asked rather than t: a field is misplaced by being there, whatever its value.
    // The reverse, a kind whose parameter the file leaves out, is not reported here.
    if (Member(j, p.field) && takes != p.parameter)
      return Fault(at, ContentErrorKind::MisplacedField, p.field,
                   "only " + KindsTaking(p.parameter) + " tiles " + p.says + ", this tile is " +
                       std::string(ToString(t.kind)));
  }
  return std::nullopt;
}

std::optional<ContentError> ReadLevel(const Json& j, const Place& at, LevelContent& level) {
  if (!j.is_object())
    return Fault(at, ContentErrorKind::WrongType, "",
                 "expected a level object, found " + TypeName(j));
  // The plan's fields stand in this list too, because ReadLevelPlan reads them from the same
  // object without looking for unknown ones at this depth. A new plan field must be added here or
  // every level using it is refused.
  if (auto e = OnlyFields(j, at, "",
                          {"name", "hint", "reward", "endsWithAd", "rolls", "hints", "camera",
                           "tutorial", "tiles"}))
    return e;
  // The level's index picks the default plan, which has to be in place before ReadLevelPlan writes
  // over it. A level without "camera" thus keeps the default camera.
  level.plan = DefaultPlan(at.level);
  if (auto e = ReadLevelPlan(j, at, *level.plan))
    return e;
  // "hint" is a text, while "hints" is a rule read with the plan. Both texts here are optional,
  // and an empty string is accepted.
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
  // Sized once, so tile i of the file fills slot i and an error's tile index matches both. An
  // empty array passes this reader, which does not judge the number of tiles.
  level.tiles.resize(tiles->size());
  for (size_t i = 0; i < tiles->size(); ++i) {
    Place tileAt = at;
    tileAt.tile = static_cast<int>(i);
    if (auto e = ReadTile((*tiles)[i], tileAt, level.tiles[i]))
      return e;
  }
  return std::nullopt;
}

std::optional<ContentError> ReadLevels(const Json& levels, const Place& at,
                                       std::vector<LevelContent>& out) {
  if (!levels.is_array())
    return Fault(at, ContentErrorKind::WrongType, "levels",
                 "expected an array of levels, found " + TypeName(levels));
  // A level's place in the file is its index, which also chooses its default plan, so reordering
  // the file can change the plan of a level that leaves plan fields out.
  out.resize(levels.size());
  for (size_t i = 0; i < levels.size(); ++i) {
    Place levelAt = at;
    levelAt.level = static_cast<int>(i);
    if (auto e = ReadLevel(levels[i], levelAt, out[i]))
      return e;
  }
  return std::nullopt;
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
  // Runs once the whole list is read, so the rules see complete levels; its verdict is the result
  // of this function.
  return ValidateLevels(out, file, tuning);
}

} // namespace

// The root may hold "levels" and nothing else: a document that also has "tuning" ends as
// UnknownField here and belongs to ParseContent.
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
  if (auto e = ReadTuning(*tuning, at, content.tuning)) {
    // Puts the field's path under the root of the joint document: "dice.pos" becomes
    // "tuning.dice.pos", and an empty field, a fault of the object itself, becomes "tuning"
    // without a point.
    e->field = "tuning" + std::string(e->field.empty() ? "" : ".") + e->field;
    return *e;
  }
  if (auto e = ReadLevelList(doc, file, content.tuning, content.levels))
    return *e;
  return content;
}

// When tuning.json fails, levels.json is not opened, so one call reports the fault of one file.
ContentResult<GameContent> LoadContent(const std::string& assetsDir) {
  GameContent content;
  const std::string tuningPath = assetsDir + "/tuning.json";
  const std::string levelsPath = assetsDir + "/levels.json";
  auto tuning = LoadTuning(tuningPath);
  if (!tuning)
    return tuning.error();
  // std::move selects the value() overload that gives up its content, so the tuning is moved out.
  // From here on content.tuning is the one to use, as the next call does.
  content.tuning = std::move(tuning).value();
  auto levels = LoadLevels(levelsPath, content.tuning);
  if (!levels)
    return levels.error();
  content.levels = std::move(levels).value();
  return content;
}

// The path serves twice: it opens the file and names it in the errors of the parse.
ContentResult<TuningContent> LoadTuning(const std::string& path) {
  ContentResult<std::string> text = ReadFile(path);
  if (!text)
    return text.error();
  return ParseTuning(text.value(), path);
}

// The levels are accepted for this tuning only; checked against other values, the same file may
// fail.
ContentResult<std::vector<LevelContent>> LoadLevels(const std::string& path,
                                                    const TuningContent& tuning) {
  ContentResult<std::string> text = ReadFile(path);
  if (!text)
    return text.error();
  return ParseLevels(text.value(), path, tuning);
}

} // namespace game

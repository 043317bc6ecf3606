/*
 * Turns JSON text into a TuningContent, or into the first fault found. ParseTuning parses the text
 * and hands the document to ReadTuning, which reads it section by section, each value within its
 * own bounds, and ends in ValidateTuning. That last step holds the rules that compare values with
 * each other or with the piece's reach, and takes no JSON, so tuning built in code can go through
 * it too. Reading writes straight into the caller's object, which may be left half filled on a
 * fault; ParseTuning then returns the fault instead of the object.
 */
#include "game/content/tuning_content.hpp"

#include <initializer_list>
#include <sstream>
#include <string>

#include "game/content/content_json.hpp"
#include "game/content/level_rules.hpp"

namespace game {

using namespace content; // the readers' shared steps and the place of a fault

namespace {

// The face of the die that an orientation (Euler degrees) turns down: the face whose outward
// direction ends up pointing most nearly down. Faces are numbered as on the die's model: Side1
// faces down unturned, then +z, +x, -x, -z and +y.
int FaceDown(engine::vec3 euler) {
  // Outward directions of the unturned die, in its own axes. The index is the side number less
  // one, so the order must match the model.
  static const engine::vec3 kFaces[kDiceOrientations] = {{0, -1, 0}, {0, 0, 1},  {1, 0, 0},
                                                         {-1, 0, 0}, {0, 0, -1}, {0, 1, 0}};
  const engine::quat turn = engine::QuatFromEuler(euler);
  int down = 0;
  // Above the y of any unit vector, so the first face is taken at once. The strict comparison
  // below keeps the lower-numbered face on an exact tie. Unturned, the six y values are -1, 0, 0,
  // 0, 0, 1 and face 0, Side1, is down.
  float lowest = 2.0f;
  for (int face = 0; face < static_cast<int>(kDiceOrientations); ++face) {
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
  // Indexed by face: the orientation that first rested it down, or -1 for none yet. The list needs
  // one -1 per face; an entry left out would be 0 and read as already taken by dice.pos[0].
  int firstWith[kDiceOrientations] = {-1, -1, -1, -1, -1, -1};
  // Reads six entries without looking at the size, so the caller checks that first.
  for (size_t k = 0; k < kDiceOrientations; ++k) {
    const int face = FaceDown(pos[k]);
    // If pos[0] and pos[3] both rest Side1 down, the second finds firstWith[0] == 0 and the fault
    // names dice.pos[3]. Six orientations that pass this cover all six faces.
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

// Rows that would share a button name ("Buy3Stars", "Offer1000") are one row written twice.
std::optional<ContentError> CheckEconomy(const Economy& e, const Place& at) {
  // A store without star packages is refused, while the list of coin offers may be empty.
  if (e.starPackages.empty() || e.starPackages.size() > kMaxStoreRows)
    return Fault(at, ContentErrorKind::OutOfRange, "economy.starPackages",
                 "the store sells 1 to " + std::to_string(kMaxStoreRows) +
                     " star packages, found " + std::to_string(e.starPackages.size()));
  if (e.coinOffers.size() > kMaxStoreRows)
    return Fault(at, ContentErrorKind::OutOfRange, "economy.coinOffers",
                 "the store shows at most " + std::to_string(kMaxStoreRows) +
                     " coin offers, found " + std::to_string(e.coinOffers.size()));
  // Each row is compared with those before it, so the later of two equal rows is named. The size
  // checks above keep this to 28 pairs at most. Two packages may share a price; the number of
  // stars is what must differ.
  for (size_t i = 0; i < e.starPackages.size(); ++i) {
    const std::string field = "economy.starPackages[" + std::to_string(i) + "]";
    for (size_t k = 0; k < i; ++k) {
      if (e.starPackages[k].stars == e.starPackages[i].stars)
        return Fault(at, ContentErrorKind::Duplicate, field + ".stars",
                     "economy.starPackages[" + std::to_string(k) + "] sells " +
                         std::to_string(e.starPackages[i].stars) +
                         " stars too; each package sells its own number of stars");
    }
  }
  for (size_t i = 0; i < e.coinOffers.size(); ++i) {
    const std::string field = "economy.coinOffers[" + std::to_string(i) + "]";
    for (size_t k = 0; k < i; ++k) {
      if (e.coinOffers[k].coins == e.coinOffers[i].coins)
        return Fault(at, ContentErrorKind::Duplicate, field + ".coins",
                     "economy.coinOffers[" + std::to_string(k) + "] pays " +
                         std::to_string(e.coinOffers[i].coins) +
                         " coins too; each offer pays its own amount");
    }
  }
  return std::nullopt;
}

// A row of the economy: an object of exactly two whole numbers, each within its bounds.
struct RowField {
  std::string_view name;
  int min;
  int max;
};
// Reads one row into outA and outB. `field` is the row's full path, such as
// "economy.coinOffers[2]", so that a fault names the exact entry. The names and bounds come from
// the caller, which lets packages and offers share these steps.
std::optional<ContentError> ReadRow(const Json& row, const Place& at, const std::string& field,
                                    RowField a, int& outA, RowField b, int& outB) {
  if (!row.is_object())
    return Fault(at, ContentErrorKind::WrongType, field,
                 "expected an object with \"" + std::string(a.name) + "\" and \"" +
                     std::string(b.name) + "\", found " + TypeName(row));
  if (auto e = OnlyFields(row, at, field + ".", {a.name, b.name}))
    return e;
  if (auto e = ReadWhole(row, at, field + ".", a.name, outA, a.min, a.max))
    return e;
  return ReadWhole(row, at, field + ".", b.name, outB, b.min, b.max);
}

// Without an "economy" section `e` keeps what it held, which is DefaultEconomy for a fresh
// TuningContent. A section that is there must bring both lists, as they are not filled up from the
// defaults.
std::optional<ContentError> ReadEconomy(const Json& j, const Place& at, Economy& e) {
  const Json* economy = Member(j, "economy");
  if (!economy)
    return std::nullopt;
  if (!economy->is_object())
    return Fault(at, ContentErrorKind::WrongType, "economy",
                 "expected an object, found " + TypeName(*economy));
  if (auto err = OnlyFields(*economy, at, "economy.",
                            {"starPackages", "coinOffers", "energyStarPriceStep"}))
    return err;
  // Walks one of the two lists, giving `read` each element with its path, and stops at the first
  // fault.
  auto rows = [&](std::string_view name, auto read) -> std::optional<ContentError> {
    const Json* list = Member(*economy, name);
    const std::string field = "economy." + std::string(name);
    if (!list)
      return Fault(at, ContentErrorKind::MissingField, field, "required list is missing");
    if (!list->is_array())
      return Fault(at, ContentErrorKind::WrongType, field,
                   "expected an array, found " + TypeName(*list));
    for (size_t i = 0; i < list->size(); ++i) {
      if (auto err = read((*list)[i], field + "[" + std::to_string(i) + "]"))
        return err;
    }
    return std::nullopt;
  };
  // The defaults are still in the list; without this the file's packages would be added after
  // them.
  e.starPackages.clear();
  if (auto err = rows("starPackages", [&](const Json& row, const std::string& field) {
        StarPackage p{};
        // A price may be 0, but a package must hold at least one star.
        auto r = ReadRow(row, at, field, {"stars", 1, kMaxPrice}, p.stars, {"price", 0, kMaxPrice},
                         p.price);
        // Added before `r` is looked at; a faulty row does no harm, since its fault ends the whole
        // read.
        e.starPackages.push_back(p);
        return r;
      }))
    return err;
  e.coinOffers.clear();
  if (auto err = rows("coinOffers", [&](const Json& row, const std::string& field) {
        CoinOffer o{};
        auto r = ReadRow(row, at, field, {"ads", 1, kMaxAdsPerOffer}, o.adsNeeded,
                         {"coins", 0, kMaxPrice}, o.coins);
        e.coinOffers.push_back(o);
        return r;
      }))
    return err;
  return ReadWhole(*economy, at, "economy.", "energyStarPriceStep", e.energyStarPriceStep, 0,
                   kMaxPrice);
}

} // namespace

std::optional<ContentError> ValidateTuning(const TuningContent& tuning, std::string_view file) {
  Place at{std::string(file)};
  // Has to come before CheckFacesDown, which indexes six entries.
  if (tuning.dicePos.size() < kDiceOrientations)
    return Fault(at, ContentErrorKind::TooFewOrientations, "dice.pos",
                 "the die needs six resting orientations, one per face, found " +
                     std::to_string(tuning.dicePos.size()));
  if (auto e = CheckFacesDown(tuning.dicePos, at))
    return e;
  // An equal distance is refused as well, because CheckSpacing counts tiles exactly
  // kMinTileDistance apart as too close. Caught here, the fault names the tuning value and not a
  // tile of some level laid on a circle.
  if (tuning.tileSpacing <= kMinTileDistance) {
    std::ostringstream s;
    s << "tiles laid on a circle must be more than " << kMinTileDistance << " apart, found "
      << tuning.tileSpacing;
    return Fault(at, ContentErrorKind::OutOfRange, "board.tileSpacing", s.str());
  }
  return CheckEconomy(tuning.economy, at);
}

ContentResult<TuningContent> ParseTuning(std::string_view text, std::string_view file) {
  Json doc;
  if (auto e = ParseJson(text, file, doc))
    return *e;
  TuningContent t;
  // `t` starts from the struct's defaults, which is where an economy missing from the file comes
  // from.
  if (auto e = ReadTuning(doc, Place{std::string(file)}, t))
    return *e;
  return t;
}

namespace content {

// `at` says where the object stands, for the faults of the reading steps. The sections are read in
// a fixed order, so with several faults the earliest in this order is reported, wherever it stands
// in the text.
std::optional<ContentError> ReadTuning(const Json& j, const Place& at, TuningContent& t) {
  if (!j.is_object())
    return Fault(at, ContentErrorKind::WrongType, "",
                 "expected the tuning object, found " + TypeName(j));
  if (auto e =
          OnlyFields(j, at, "", {"dice", "player", "board", "camera", "loadingSpeed", "economy"}))
    return e;
  // A required object holding only `fields`.
  auto section = [&](std::string_view name, std::initializer_list<std::string_view> fields,
                     const Json*& out) -> std::optional<ContentError> {
    // `out` may be null or no object when a fault is returned; it may be dereferenced only after
    // the section passed.
    out = Member(j, name);
    if (!out)
      return Fault(at, ContentErrorKind::MissingField, std::string(name),
                   "required section is missing");
    if (!out->is_object())
      return Fault(at, ContentErrorKind::WrongType, std::string(name),
                   "expected an object, found " + TypeName(*out));
    return OnlyFields(*out, at, std::string(name) + ".", fields);
  };
  const Json *dice = nullptr, *player = nullptr, *board = nullptr, *camera = nullptr;
  if (auto e = section("dice", {"size", "pos"}, dice))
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
  // Takes as many as the file lists; too few are refused by ValidateTuning at the end.
  t.dicePos.resize(pos->size());
  for (size_t i = 0; i < pos->size(); ++i) {
    float v[3];
    if (auto e = ReadVector((*pos)[i], at, "dice.pos[" + std::to_string(i) + "]", 3,
                            kMaxEulerDegrees, v))
      return e;
    t.dicePos[i] = engine::vec3(v[0], v[1], v[2]);
  }

  if (auto e = section("player", {"speed", "angularSpeed"}, player))
    return e;
  if (auto e = ReadNumber(*player, at, "player.", "speed", t.playerSpeed, 0.1f, 100.0f))
    return e;
  if (auto e =
          ReadNumber(*player, at, "player.", "angularSpeed", t.playerAngularSpeed, 1.0f, 10000.0f))
    return e;

  if (auto e = section("board", {"tileSpacing"}, board))
    return e;
  // The lower bound here is loose: ValidateTuning asks for more than kMinTileDistance.
  if (auto e = ReadNumber(*board, at, "board.", "tileSpacing", t.tileSpacing, 0.0f, 20.0f))
    return e;

  if (auto e = section("camera", {"horizontalFoV", "blendTime"}, camera))
    return e;
  if (auto e = ReadNumber(*camera, at, "camera.", "horizontalFoV", t.horizontalFoV, 1.0f, 170.0f))
    return e;
  if (auto e = ReadNumber(*camera, at, "camera.", "blendTime", t.cameraBlendTime, 0.0f, 10.0f))
    return e;

  // Stands at the top level of the document, not in a section, hence the empty prefix.
  if (auto e = ReadNumber(j, at, "", "loadingSpeed", t.loadingSpeed, 0.01f, 100.0f))
    return e;
  if (auto e = ReadEconomy(j, at, t.economy))
    return e;
  // Runs last, since its rules need the complete values, a default economy included.
  return ValidateTuning(t, at.file);
}

} // namespace content

} // namespace game

/*
 * Reads tuning from JSON text into a TuningContent and stops at the first fault, which it returns
 * in place of a value. ParseTuning parses the text and hands the document to ReadTuning, which
 * fills the fields section by section and ends in ValidateTuning. ValidateTuning needs no JSON, so
 * tuning built in code goes through the same rules. An empty optional means success at each step.
 */
#include "game/scenes/tuning_content.hpp"

#include <initializer_list>
#include <sstream>
#include <string>

#include "game/scenes/content_json.hpp"
#include "game/scenes/level_rules.hpp"

namespace game {

using namespace content; // the readers' shared steps and the place of a fault

namespace {

// The face of the die that an orientation (Euler degrees) turns down: the face whose outward
// direction ends up pointing most nearly down. Faces are numbered as on the die's model: Side1
// faces down unturned, then +z, +x, -x, -z and +y.
int FaceDown(engine::vec3 euler) {
  // The order is the face numbering: index n is Side n+1, which the fault message relies on.
  static const engine::vec3 kFaces[kDiceOrientations] = {{0, -1, 0}, {0, 0, 1},  {1, 0, 0},
                                                         {-1, 0, 0}, {0, 0, -1}, {0, 1, 0}};
  const engine::quat turn = engine::QuatFromEuler(euler);
  int down = 0;
  // The y of a turned unit vector stays within -1 to 1, so starting at 2 makes the first face
  // count as lowest until a lower one comes.
  float lowest = 2.0f;
  for (int face = 0; face < static_cast<int>(kDiceOrientations); ++face) {
    const float y = (turn * kFaces[face]).y;
    // With no turn, face 0 has y = -1 and the others 0 or 1, so the result is 0. The strict
    // comparison keeps the lower-numbered face on an exact tie.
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
  // Holds, for each face, the index of the first orientation that rests it down, or -1 while there
  // is none. If pos[0] and pos[3] both rest face 0 down, k = 3 finds 0 stored there and the fault
  // names both entries.
  int firstWith[kDiceOrientations] = {-1, -1, -1, -1, -1, -1};
  // Six orientations without a repeat must cover all six faces, so looking for a repeat is enough.
  // The caller must have made sure that pos holds at least six entries.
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

std::optional<ContentError> ValidateTuning(const TuningContent& tuning, std::string_view file) {
  Place at{std::string(file)};
  // Must come before CheckFacesDown, which indexes six entries without looking at the size.
  if (tuning.dicePos.size() < kDiceOrientations)
    return Fault(at, ContentErrorKind::TooFewOrientations, "dice.pos",
                 "the die needs six resting orientations, one per face, found " +
                     std::to_string(tuning.dicePos.size()));
  if (auto e = CheckFacesDown(tuning.dicePos, at))
    return e;
  // The bound is exclusive: a spacing equal to kMinTileDistance is refused too.
  if (tuning.tileSpacing <= kMinTileDistance) {
    // A stream prints 2.4 as "2.4", where std::to_string would give "2.400000".
    std::ostringstream s;
    s << "tiles laid on a circle must be more than " << kMinTileDistance << " apart, found "
      << tuning.tileSpacing;
    return Fault(at, ContentErrorKind::OutOfRange, "board.tileSpacing", s.str());
  }
  return std::nullopt;
}

ContentResult<TuningContent> ParseTuning(std::string_view text, std::string_view file) {
  Json doc;
  if (auto e = ParseJson(text, file, doc))
    return *e;
  TuningContent t;
  if (auto e = ReadTuning(doc, Place{std::string(file)}, t))
    return *e;
  return t;
}

namespace content {

// Fields are written into t as they are read, so after a fault t may be partly filled and should
// not be used.
std::optional<ContentError> ReadTuning(const Json& j, const Place& at, TuningContent& t) {
  if (!j.is_object())
    return Fault(at, ContentErrorKind::WrongType, "",
                 "expected the tuning object, found " + TypeName(j));
  if (auto e = OnlyFields(j, at, "", {"dice", "player", "board", "camera", "loadingSpeed"}))
    return e;
  // A required object holding only `fields`.
  auto section = [&](std::string_view name, std::initializer_list<std::string_view> fields,
                     const Json*& out) -> std::optional<ContentError> {
    // The pointer is set before the checks, so a caller may dereference it only once section has
    // returned no fault.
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
  // Sized to what the document holds rather than to six, so that ValidateTuning can report the
  // real count: four entries give "found 4".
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
  // The range here starts at zero; the tighter lower limit, kMinTileDistance, is applied by
  // ValidateTuning at the end.
  if (auto e = ReadNumber(*board, at, "board.", "tileSpacing", t.tileSpacing, 0.0f, 20.0f))
    return e;

  if (auto e = section("camera", {"horizontalFoV", "blendTime"}, camera))
    return e;
  if (auto e = ReadNumber(*camera, at, "camera.", "horizontalFoV", t.horizontalFoV, 1.0f, 170.0f))
    return e;
  if (auto e = ReadNumber(*camera, at, "camera.", "blendTime", t.cameraBlendTime, 0.0f, 10.0f))
    return e;

  // This field sits at the top level of the document, hence the empty prefix and j itself in place
  // of a section.
  if (auto e = ReadNumber(j, at, "", "loadingSpeed", t.loadingSpeed, 0.01f, 100.0f))
    return e;
  // Comes last because its rules need dicePos and tileSpacing already filled.
  return ValidateTuning(t, at.file);
}

} // namespace content

} // namespace game

/*
 * Lays the plan fields of a level's JSON object over a plan that already holds defaults, and
 * checks finished plans. The readers test JSON types, names and the ranges known without the
 * tuning; CheckLevelPlan needs no JSON, only the plan and the tuning. An absent field leaves the
 * plan's value as it was. After a fault the plan may be partly overwritten, so a caller should
 * drop it.
 */
#include "game/content/level_plan_content.hpp"

#include <sstream>
#include <string>

#include "game/content/content_json.hpp"

namespace game {

using namespace content; // the readers' shared steps and the place of a fault

namespace {

// Both ends are allowed. ReadCamera and CheckLevelPlan share the pair, so plans from a file and
// plans built in code meet the same range.
constexpr float kMinFieldOfView = 1.0f;
constexpr float kMaxFieldOfView = 170.0f;

std::optional<ContentError> ReadRolls(const Json& j, const Place& at, LevelPlan& plan) {
  const Json* rolls = Member(j, "rolls");
  if (!rolls)
    return std::nullopt;
  if (!rolls->is_object())
    return Fault(at, ContentErrorKind::WrongType, "rolls",
                 "expected an object with \"style\" and \"scripted\", found " + TypeName(*rolls));
  if (auto e = OnlyFields(*rolls, at, "rolls.", {"style", "scripted"}))
    return e;
  if (auto e = ReadEnum(*rolls, at, "style", "roll style", ParseRollStyle, NamesIn(kRollStyleNames),
                        plan.rollStyle)) {
    // ReadEnum takes no prefix and reports plain "style", so the path is completed here to
    // "rolls.style".
    e->field = "rolls." + e->field;
    return e;
  }
  // Without "scripted" the default plan's scripted rolls stay, even when "style" has just changed.
  const Json* scripted = Member(*rolls, "scripted");
  if (!scripted)
    return std::nullopt;
  if (!scripted->is_array())
    return Fault(at, ContentErrorKind::WrongType, "rolls.scripted",
                 "expected an array of resting orientations (indices into dice.pos), found " +
                     TypeName(*scripted));
  // The file's list replaces the default one, so an empty array leaves no scripted rolls.
  plan.scriptedRolls.clear();
  for (size_t i = 0; i < scripted->size(); ++i) {
    const Json& roll = (*scripted)[i];
    const std::string field = "rolls.scripted[" + std::to_string(i) + "]";
    // Stricter than ReadWhole: the parser marks only non-negative integers as unsigned, so -1 and
    // 2.0 are refused. A 9 passes, because the upper bound depends on the tuning and is tested in
    // CheckLevelPlan.
    if (!roll.is_number_unsigned())
      return Fault(at, ContentErrorKind::WrongType, field,
                   "expected an index into dice.pos (0 to 5), found " + TypeName(roll));
    plan.scriptedRolls.push_back(roll.get<size_t>());
  }
  return std::nullopt;
}

std::optional<ContentError> ReadCamera(const Json& j, const Place& at, LevelPlan& plan) {
  const Json* camera = Member(j, "camera");
  if (!camera)
    return std::nullopt;
  if (!camera->is_object())
    return Fault(at, ContentErrorKind::WrongType, "camera",
                 "expected an object with \"horizontalFoV\" and \"opening\", found " +
                     TypeName(*camera));
  if (auto e = OnlyFields(*camera, at, "camera.", {"horizontalFoV", "opening"}))
    return e;
  // ReadNumber reports an absent field as a fault, so it is called only when the field is there.
  // ReadEnum below needs no such guard, since it accepts absence.
  if (Member(*camera, "horizontalFoV")) {
    if (auto e = ReadNumber(*camera, at, "camera.", "horizontalFoV", plan.horizontalFoV,
                            kMinFieldOfView, kMaxFieldOfView))
      return e;
  }
  if (auto e = ReadEnum(*camera, at, "opening", "camera opening", ParseCameraOpening,
                        NamesIn(kCameraOpeningNames), plan.cameraOpening)) {
    e->field = "camera." + e->field;
    return e;
  }
  return std::nullopt;
}

std::optional<ContentError> ReadTutorial(const Json& j, const Place& at, LevelPlan& plan) {
  const Json* steps = Member(j, "tutorial");
  if (!steps)
    return std::nullopt;
  if (!steps->is_array())
    return Fault(at, ContentErrorKind::WrongType, "tutorial",
                 "expected an array of tutorial steps, found " + TypeName(*steps));
  // The file's steps take the place of the default ones; an empty array gives a level without
  // tutorial steps.
  plan.tutorial.clear();
  for (size_t i = 0; i < steps->size(); ++i) {
    const std::string field = "tutorial[" + std::to_string(i) + "]";
    // The step is read as a one-field object so that ReadEnum names the step in its error.
    const Json one = {{field, (*steps)[i]}};
    TutorialStep step{};
    if (auto e = ReadEnum(one, at, field, "tutorial step", ParseTutorialStep,
                          NamesIn(kTutorialStepNames), step))
      return e;
    // Asked before the step is added, so only earlier entries can make it a duplicate: when the
    // first and third entries are the same, the fault names tutorial[2].
    if (plan.Teaches(step))
      return Fault(at, ContentErrorKind::Duplicate, field,
                   "the step \"" + std::string(ToString(step)) + "\" is listed twice");
    plan.tutorial.push_back(step);
  }
  return std::nullopt;
}

} // namespace

namespace content {

// No helper uses another's result; the order of the calls decides only which fault is reported
// when a level has several.
std::optional<ContentError> ReadLevelPlan(const Json& j, const Place& at, LevelPlan& plan) {
  if (Member(j, "reward")) {
    if (auto e = ReadWhole(j, at, "", "reward", plan.reward, 0, kMaxLevelReward))
      return e;
  }
  if (Member(j, "endsWithAd")) {
    if (auto e = ReadFlag(j, at, "", "endsWithAd", plan.endsWithAd))
      return e;
  }
  if (auto e = ReadRolls(j, at, plan))
    return e;
  if (auto e =
          ReadEnum(j, at, "hints", "hint rule", ParseHintRule, NamesIn(kHintRuleNames), plan.hints))
    return e;
  if (auto e = ReadCamera(j, at, plan))
    return e;
  return ReadTutorial(j, at, plan);
}

} // namespace content

std::optional<ContentError> CheckLevelPlan(const LevelPlan& plan, const Place& at,
                                           const TuningContent& tuning) {
  if (plan.reward < 0 || plan.reward > kMaxLevelReward)
    return Fault(at, ContentErrorKind::OutOfRange, "reward",
                 "a level pays 0 to " + std::to_string(kMaxLevelReward) + " coins, found " +
                     std::to_string(plan.reward));
  for (size_t i = 0; i < plan.scriptedRolls.size(); ++i) {
    // An index equal to the size is already out: with six orientations, 5 passes and 6 is refused,
    // and the message names dice.pos[5] as the last.
    if (plan.scriptedRolls[i] >= tuning.dicePos.size())
      return Fault(at, ContentErrorKind::OutOfRange, "rolls.scripted[" + std::to_string(i) + "]",
                   "names resting orientation " + std::to_string(plan.scriptedRolls[i]) +
                       ", the die has " + std::to_string(tuning.dicePos.size()) +
                       " (dice.pos[0] to dice.pos[" + std::to_string(tuning.dicePos.size() - 1) +
                       "])");
  }
  // The negated form makes NaN, which a plan built in code could hold, fail as well.
  if (!(plan.horizontalFoV >= kMinFieldOfView && plan.horizontalFoV <= kMaxFieldOfView)) {
    std::ostringstream s;
    s << "must lie between " << kMinFieldOfView << " and " << kMaxFieldOfView << ", found "
      << plan.horizontalFoV;
    return Fault(at, ContentErrorKind::OutOfRange, "camera.horizontalFoV", s.str());
  }
  return std::nullopt;
}

} // namespace game

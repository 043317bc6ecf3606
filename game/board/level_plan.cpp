#include "game/board/level_plan.hpp"

#include <algorithm>

namespace game {

namespace {
constexpr float kWideFieldOfView = 38.55f; // the first three levels see the board from nearer
} // namespace

bool LevelPlan::Teaches(TutorialStep step) const {
  return std::find(tutorial.begin(), tutorial.end(), step) != tutorial.end();
}

LevelPlan DefaultPlan(int levelIndex) {
  LevelPlan plan;
  plan.reward = kRewardPerLevelNumber * (levelIndex + 1);
  switch (levelIndex) {
  case 0:
  case 1:
    // The first two levels teach the walk: scripted rolls read as they land, no pointer
    // after a walk, a move to start that cannot be skipped, no hints.
    plan.rollStyle = RollStyle::Taught;
    plan.scriptedRolls = {1, 5, 2, 5};
    plan.hints = HintRule::None;
    plan.tutorial = {TutorialStep::NoPointerAfterWalk, TutorialStep::MoveToStartWithoutAd};
    if (levelIndex == 0) {
      plan.endsWithAd = false;
      plan.tutorial.insert(plan.tutorial.begin(), TutorialStep::SpotlightDie);
      plan.tutorial.push_back(TutorialStep::ExplainKey);
    }
    break;
  case 2:
    plan.rollStyle = RollStyle::RerollLesson;
    plan.scriptedRolls = {4, 0, 3};
    plan.hints = HintRule::Introduction;
    break;
  default:
    return plan;
  }
  plan.horizontalFoV = kWideFieldOfView;
  plan.cameraOpening = CameraOpening::Piece;
  return plan;
}

std::string_view ToString(RollStyle v) {
  return NameIn(kRollStyleNames, v);
}
std::string_view ToString(HintRule v) {
  return NameIn(kHintRuleNames, v);
}
std::string_view ToString(CameraOpening v) {
  return NameIn(kCameraOpeningNames, v);
}
std::string_view ToString(TutorialStep v) {
  return NameIn(kTutorialStepNames, v);
}
std::optional<RollStyle> ParseRollStyle(std::string_view name) {
  return ValueIn(kRollStyleNames, name);
}
std::optional<HintRule> ParseHintRule(std::string_view name) {
  return ValueIn(kHintRuleNames, name);
}
std::optional<CameraOpening> ParseCameraOpening(std::string_view name) {
  return ValueIn(kCameraOpeningNames, name);
}
std::optional<TutorialStep> ParseTutorialStep(std::string_view name) {
  return ValueIn(kTutorialStepNames, name);
}

} // namespace game

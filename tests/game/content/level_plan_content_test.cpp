// A level's plan in the levels file: each field read over the default of the level's place, and
// each fault named with the file, the level and the field.
#include "game/content/level_content.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using game::CameraOpening;
using game::ContentErrorKind;
using game::HintRule;
using game::LevelPlan;
using game::RollStyle;
using game::TutorialStep;

game::TuningContent Tuning() {
  game::TuningContent t;
  // A scripted roll is an index into these six, so 5 is the highest that a plan here can use.
  t.dicePos = {{0, 0, 0}, {90, 0, 0}, {0, 0, -90}, {0, 0, 90}, {-90, 0, 0}, {180, 0, 0}};
  return t;
}

// A bare member without outer braces, to be joined to the other fields of a level. The three tiles
// make a valid level, so a fault comes from the plan.
constexpr const char* kTiles = R"("tiles": [{"kind": "START_TILE"}, {"kind": "KEY"},
                                            {"kind": "EXITDOOR"}])";

// {"levels": [<a level without a plan>, <a level with these plan fields>]}
std::string SecondLevelWith(const std::string& planFields) {
  // The plan fields stand directly in the level's object, beside name and tiles. The comma after
  // them is added only when there are any, since a doubled comma would be malformed JSON.
  return std::string(R"({"levels": [{"name": "First", )") + kTiles + R"(}, {"name": "Second", )" +
         planFields + (planFields.empty() ? "" : ", ") + kTiles + "}]}";
}

// Uses EXPECT because a fatal ASSERT returns nothing and so cannot stand in a function with a
// result. On failure the caller gets a default-constructed LevelPlan and runs on, instead of
// reading a value that is not there.
LevelPlan SecondPlan(const std::string& planFields) {
  auto levels = game::ParseLevels(SecondLevelWith(planFields), "levels.json", Tuning());
  EXPECT_TRUE(levels.ok()) << (levels.ok() ? "" : levels.error().Message());
  return levels.ok() ? *levels.value()[1].plan : LevelPlan{};
}

TEST(LevelPlanContent, ALevelThatNamesNothingPlaysAsItsPlaceAlwaysPlayed) {
  auto levels = game::ParseLevels(SecondLevelWith(""), "levels.json", Tuning());
  ASSERT_TRUE(levels.ok()) << levels.error().Message();
  EXPECT_EQ(*levels.value()[0].plan, game::DefaultPlan(0));
  EXPECT_EQ(*levels.value()[1].plan, game::DefaultPlan(1));
  // Comparing with DefaultPlan would not notice a change in DefaultPlan itself; the written number
  // does, for the reward.
  EXPECT_EQ(levels.value()[1].plan->reward, 100);
}

TEST(LevelPlanContent, EveryFieldIsReadOverTheDefault) {
  // The scripted rolls 5 and 0 are the two ends of the valid range, and their order must be kept.
  const LevelPlan plan = SecondPlan(
      R"("reward": 75, "endsWithAd": false, "rolls": {"style": "rerollLesson", "scripted": [5, 0]},
         "hints": "paid", "camera": {"horizontalFoV": 50.5, "opening": "closeUp"},
         "tutorial": ["spotlightDie"])");
  EXPECT_EQ(plan.reward, 75);
  EXPECT_FALSE(plan.endsWithAd);
  EXPECT_EQ(plan.rollStyle, RollStyle::RerollLesson);
  EXPECT_EQ(plan.scriptedRolls, (std::vector<size_t>{5, 0}));
  EXPECT_EQ(plan.hints, HintRule::Paid);
  EXPECT_FLOAT_EQ(plan.horizontalFoV, 50.5f);
  EXPECT_EQ(plan.cameraOpening, CameraOpening::CloseUp);
  EXPECT_TRUE(plan.Teaches(TutorialStep::SpotlightDie));
  EXPECT_FALSE(plan.Teaches(TutorialStep::NoPointerAfterWalk)) << "the list replaces the default";
}

TEST(LevelPlanContent, AFieldLeftOutKeepsTheDefaultOfItsPlace) {
  // Level index 1 rolls taught rolls 1, 5, 2, 5 by default: a new style keeps those rolls.
  const LevelPlan plan =
      SecondPlan(R"("rolls": {"style": "free"}, "camera": {"opening": "closeUp"})");
  EXPECT_EQ(plan.rollStyle, RollStyle::Free);
  // Defaults are merged field by field inside a section: naming only the style must not clear the
  // scripted rolls, and naming only the opening must not reset the field of view.
  EXPECT_EQ(plan.scriptedRolls, game::DefaultPlan(1).scriptedRolls);
  EXPECT_FLOAT_EQ(plan.horizontalFoV, game::DefaultPlan(1).horizontalFoV);
}

// The text in fields is placed among the level's own members, so field is a path from the level,
// such as rolls.scripted[1], not from the root.
struct BadPlanCase {
  const char* name;
  std::string fields;
  ContentErrorKind kind;
  const char* field;  // as the message names it
  const char* needle; // part of the message
};

class LevelPlanErrors : public testing::TestWithParam<BadPlanCase> {};

TEST_P(LevelPlanErrors, NameTheFileTheLevelAndTheField) {
  const BadPlanCase& c = GetParam();
  auto result = game::ParseLevels(SecondLevelWith(c.fields), "levels.json", Tuning());
  ASSERT_FALSE(result.ok());
  const game::ContentError& e = result.error();
  EXPECT_EQ(e.kind, c.kind) << e.Message();
  EXPECT_EQ(e.level, 1) << e.Message();
  // A plan belongs to the level as a whole, so no tile is named.
  EXPECT_EQ(e.tile, -1) << e.Message();
  EXPECT_EQ(e.field, c.field) << e.Message();
  // The message puts the file and the level in front of the path, as in "levels.json:
  // levels[1].rolls.scripted[1]".
  EXPECT_EQ(e.Message().rfind(std::string("levels.json: levels[1].") + c.field, 0), 0u)
      << e.Message();
  EXPECT_NE(e.Message().find(c.needle), std::string::npos) << e.Message();
}

// Type and range are told apart: a reward of 12.5 is no whole number and has the wrong type, while
// 1e12 is whole but out of range. For scripted rolls, 6 is one past the last of six orientations
// and fails by range, whereas -1 cannot be an index at all and fails by type. Where a name is
// unknown, the needle comes from the allowed names, which the message must therefore list.
INSTANTIATE_TEST_SUITE_P(
    LevelPlanContent, LevelPlanErrors,
    testing::Values(
        BadPlanCase{"NegativeReward", R"("reward": -5)", ContentErrorKind::OutOfRange, "reward",
                    "between 0 and"},
        BadPlanCase{"RewardAsText", R"("reward": "50")", ContentErrorKind::WrongType, "reward",
                    "whole number"},
        BadPlanCase{"RewardWithAFraction", R"("reward": 12.5)", ContentErrorKind::WrongType,
                    "reward", "whole number"},
        BadPlanCase{"RewardBeyondAnyWallet", R"("reward": 1e12)", ContentErrorKind::OutOfRange,
                    "reward", "between 0 and"},
        BadPlanCase{"EndsWithAdAsText", R"("endsWithAd": "yes")", ContentErrorKind::WrongType,
                    "endsWithAd", "true or false"},
        BadPlanCase{"UnknownRollStyle", R"("rolls": {"style": "lucky"})",
                    ContentErrorKind::UnknownValue, "rolls.style", "taught, rerollLesson, free"},
        BadPlanCase{"RollsNotAnObject", R"("rolls": [1, 2])", ContentErrorKind::WrongType, "rolls",
                    "expected an object"},
        BadPlanCase{"MisspeltRollsField", R"("rolls": {"scriptd": [1]})",
                    ContentErrorKind::UnknownField, "rolls.scriptd", "style, scripted"},
        BadPlanCase{"ScriptedRollBeyondTheDie", R"("rolls": {"scripted": [1, 6]})",
                    ContentErrorKind::OutOfRange, "rolls.scripted[1]", "dice.pos[5]"},
        BadPlanCase{"ScriptedRollNegative", R"("rolls": {"scripted": [-1]})",
                    ContentErrorKind::WrongType, "rolls.scripted[0]", "index into dice.pos"},
        BadPlanCase{"UnknownHintRule", R"("hints": "free")", ContentErrorKind::UnknownValue,
                    "hints", "none, introduction, paid"},
        BadPlanCase{"FieldOfViewOfNothing", R"("camera": {"horizontalFoV": 0})",
                    ContentErrorKind::OutOfRange, "camera.horizontalFoV", "between 1 and 170"},
        BadPlanCase{"UnknownCameraOpening", R"("camera": {"opening": "far"})",
                    ContentErrorKind::UnknownValue, "camera.opening", "piece, closeUp"},
        BadPlanCase{"UnknownTutorialStep", R"("tutorial": ["spotlightDie", "dance"])",
                    ContentErrorKind::UnknownValue, "tutorial[1]", "moveToStartWithoutAd"},
        BadPlanCase{"TutorialStepTwice", R"("tutorial": ["spotlightDie", "spotlightDie"])",
                    ContentErrorKind::Duplicate, "tutorial[1]", "listed twice"},
        BadPlanCase{"MisspeltPlanField", R"("rewards": 50)", ContentErrorKind::UnknownField,
                    "rewards", "reward, endsWithAd"}),
    [](const testing::TestParamInfo<BadPlanCase>& info) { return std::string(info.param.name); });

TEST(LevelPlanContent, APlanBuiltInCodeKeepsTheSameRules) {
  std::vector<game::LevelContent> levels(1);
  for (const game::TileType kind :
       {game::TileType::START_TILE, game::TileType::KEY, game::TileType::EXITDOOR}) {
    game::TileContent tile;
    tile.kind = kind;
    levels[0].tiles.push_back(tile);
  }
  // Set first, because the arrow in the next line needs a plan to write to.
  levels[0].plan = game::DefaultPlan(0);
  // Index 2 is valid and 9 lies past the last orientation, 5, so the error names the second entry.
  // ValidateLevels has to apply the same bound here as ParseLevels does to a file.
  levels[0].plan->scriptedRolls = {2, 9};
  auto e = game::ValidateLevels(levels, "built", Tuning());
  ASSERT_TRUE(e.has_value());
  EXPECT_EQ(e->field, "rolls.scripted[1]") << e->Message();
}

} // namespace

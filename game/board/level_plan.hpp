#pragma once
// What a level does besides its tiles: what a win pays, how its die rolls, which hints it sells,
// how its cameras open, whether going on passes through an advertisement and which lessons it
// teaches. The levels file gives each level's plan (assets/levels.json); a level that leaves a
// field out gets the value of DefaultPlan, which plays the six shipped levels as they always
// played and every later level like the fourth.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "game/board/name_table.hpp"

namespace game {

// How the die of a level rolls and when its landing is read.
enum class RollStyle : int32_t {
  Taught,       // read as soon as it lands; the spotlight over the display goes after each roll
  RerollLesson, // the first roll ends in the re-roll overlay, the one after it is read
  Free,         // read after a 4-second window that allows one re-roll; two rolls a turn
};

// The hints a level offers.
enum class HintRule : int32_t {
  None,         // no hint button
  Introduction, // a free key hint introduced over a dimmed display; the exit door's for an ad
  Paid,         // the hint-with-ad button: the key's marker, then the exit door's, for an ad each
};

// How the cameras open the level.
enum class CameraOpening : int32_t {
  Piece,   // the scene's piece camera for a second, then the environment camera
  CloseUp, // the close piece camera for half a second, then the environment camera
};

// A lesson a level teaches besides its rolls and hints.
enum class TutorialStep : int32_t {
  SpotlightDie,         // play starts under an overlay that points at the die
  NoPointerAfterWalk,   // the pointing hand is not shown again after each walk
  MoveToStartWithoutAd, // the move-to-start penalty offers no advertisement to skip it
  ExplainKey,           // the key's flight ends in a pop-up whose button hands the key over
};

struct LevelPlan {
  int reward = 0;         // coins paid for going on after a win
  bool endsWithAd = true; // going on from the win screen passes through an interstitial
  RollStyle rollStyle = RollStyle::Free;
  // Resting orientations (indices into the tuning's dice.pos) of the level's first rolls, in
  // order; later rolls rest at random.
  std::vector<size_t> scriptedRolls;
  HintRule hints = HintRule::Paid;
  float horizontalFoV = 47.19f;
  CameraOpening cameraOpening = CameraOpening::CloseUp;
  std::vector<TutorialStep> tutorial;

  bool Teaches(TutorialStep step) const;
  friend bool operator==(const LevelPlan&, const LevelPlan&) = default;
};

// The names the levels file writes.
inline constexpr NameTable<RollStyle, 3> kRollStyleNames{{
    {RollStyle::Taught, "taught"},
    {RollStyle::RerollLesson, "rerollLesson"},
    {RollStyle::Free, "free"},
}};
inline constexpr NameTable<HintRule, 3> kHintRuleNames{{
    {HintRule::None, "none"},
    {HintRule::Introduction, "introduction"},
    {HintRule::Paid, "paid"},
}};
inline constexpr NameTable<CameraOpening, 2> kCameraOpeningNames{{
    {CameraOpening::Piece, "piece"},
    {CameraOpening::CloseUp, "closeUp"},
}};
inline constexpr NameTable<TutorialStep, 4> kTutorialStepNames{{
    {TutorialStep::SpotlightDie, "spotlightDie"},
    {TutorialStep::NoPointerAfterWalk, "noPointerAfterWalk"},
    {TutorialStep::MoveToStartWithoutAd, "moveToStartWithoutAd"},
    {TutorialStep::ExplainKey, "explainKey"},
}};

inline constexpr int kRewardPerLevelNumber = 50; // a level that names no reward pays 50 x number
inline constexpr int kMaxLevelReward = 1000000;

// The plan of the level at `levelIndex` when its file says nothing of it.
LevelPlan DefaultPlan(int levelIndex);

std::string_view ToString(RollStyle v);
std::string_view ToString(HintRule v);
std::string_view ToString(CameraOpening v);
std::string_view ToString(TutorialStep v);
// Names as the levels file writes them; nullopt for a name that is not a value.
std::optional<RollStyle> ParseRollStyle(std::string_view name);
std::optional<HintRule> ParseHintRule(std::string_view name);
std::optional<CameraOpening> ParseCameraOpening(std::string_view name);
std::optional<TutorialStep> ParseTutorialStep(std::string_view name);

} // namespace game

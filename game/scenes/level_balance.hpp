#pragma once
// A quick model of a level run for designing levels: how often a player wins a level before
// the ten energy cells run out. It follows the rules of the landing effects closely enough to
// compare levels (rolls, the scripted first rolls of levels 1 to 3, the re-roll from level 4,
// back moves that land again, energy rewards and the halving penalty, game over and restart
// as losses) and leaves out what does not change the outcome (pop-ups, pauses, stars, locks).
#include <cstdint>

#include "game/scenes/level_content.hpp"

namespace game {

enum class ReRollPolicy {
  Never,     // takes every first landing
  AvoidHarm, // rolls again when the first landing would hurt and not help (levels 4 and up)
};

struct RunOutcome {
  bool won = false;
  int rolls = 0; // dice readings, the re-rolled ones not counted
};

struct WinEstimate {
  double winRate = 0.0;
  double meanRollsOfWins = 0.0;
  int trials = 0;
};

// One run of `level` played as level number `levelNumber` (1-based: it picks the scripted
// rolls and the re-roll), with dice drawn from `seed`.
RunOutcome SimulateRun(const LevelContent& level, int levelNumber, ReRollPolicy policy,
                       uint64_t& seed);

WinEstimate EstimateWinRate(const LevelContent& level, int levelNumber, ReRollPolicy policy,
                            int trials, uint64_t seed);

} // namespace game

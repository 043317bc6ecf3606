#include "game/scenes/level_balance.hpp"

#include <vector>

namespace game {

namespace {

constexpr int kCells = 10;

// splitmix64: the same numbers on every platform, so estimates can be compared anywhere.
int Roll(uint64_t& state) {
  state += 0x9E3779B97F4A7C15ull;
  uint64_t z = state;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  return 1 + static_cast<int>(z % 6u);
}

// The steps of the scripted first readings: levels 1 and 2 walk 5, 6, 4, 6; level 3 walks 1
// and 3 (its very first roll ends in the re-roll overlay and is not read).
std::vector<int> ScriptedSteps(int levelNumber) {
  if (levelNumber == 1 || levelNumber == 2)
    return {5, 6, 4, 6};
  if (levelNumber == 3)
    return {1, 3};
  return {};
}

int BackSteps(PunishmentType p, int index) {
  switch (p) {
  case PunishmentType::MOVE_2_BACKWARDS:
    return 2;
  case PunishmentType::MOVE_3_BACKWARDS:
    return 3;
  case PunishmentType::MOVE_4_BACKWARDS:
    return 4;
  case PunishmentType::MOVE_TO_START:
    return index;
  default:
    return 0;
  }
}

enum class Landing { Nothing, Won, Lost };

struct Run {
  const std::vector<TileContent>& tiles;
  std::vector<bool> used;
  int at = 0;
  int cells = kCells;
  bool freeMove = false;
  bool key = false;

  int n() const { return static_cast<int>(tiles.size()); }
  int Wrap(int i) const { return ((i % n()) + n()) % n(); }

  // Uses a cell for a move; true when that was the last one.
  bool Consume() {
    if (freeMove) {
      freeMove = false;
      return false;
    }
    --cells;
    return cells <= 0;
  }

  Landing Land(int depth = 0) {
    const TileContent& t = tiles[static_cast<size_t>(at)];
    if (t.kind == TileType::EXITDOOR)
      return key ? Landing::Won : Landing::Nothing;
    if (used[static_cast<size_t>(at)] || t.kind == TileType::START_TILE)
      return Landing::Nothing;
    used[static_cast<size_t>(at)] = true;
    switch (t.kind) {
    case TileType::KEY:
      key = true;
      return Landing::Nothing;
    case TileType::REWARD:
      if (t.reward == RewardType::EXTRA_ENERGY_BAR && cells < kCells)
        ++cells;
      else if (t.reward == RewardType::ENERGY_GETS_FULL)
        cells = kCells;
      else if (t.reward == RewardType::NO_ENERGY_CONSUME)
        freeMove = true;
      return Landing::Nothing;
    case TileType::PUNISHMENT:
      return Punish(t.punishment, depth);
    default:
      return Landing::Nothing;
    }
  }

  Landing Punish(PunishmentType p, int depth) {
    if (p == PunishmentType::GAME_OVER || p == PunishmentType::GAME_RESTART)
      return Landing::Lost;
    if (p == PunishmentType::ENERGY_GET_HALF) {
      if (cells > 1)
        cells /= 2;
      return Landing::Nothing;
    }
    const int back = BackSteps(p, at);
    if (back == 0)
      return Landing::Nothing;
    // A back move is a full move: it uses a cell and its landing tile takes effect.
    const bool empty = Consume();
    at = Wrap(at - back);
    if (empty)
      return Landing::Lost;
    return Land(depth + 1);
  }

  // How a landing `steps` ahead would go: +1 helps (key, door with key), -1 hurts, 0 neither.
  int Judge(int index, int depth = 0) const {
    const TileContent& t = tiles[static_cast<size_t>(index)];
    if (t.kind == TileType::EXITDOOR)
      return key ? 1 : 0;
    if (used[static_cast<size_t>(index)])
      return 0;
    if (t.kind == TileType::KEY)
      return 1;
    if (t.kind != TileType::PUNISHMENT)
      return 0;
    const int back = BackSteps(t.punishment, index);
    if (back > 0) {
      if (depth > 2)
        return -1;
      return Judge(Wrap(index - back), depth + 1) > 0 ? 1 : -1;
    }
    return t.punishment == PunishmentType::NONE || t.punishment == PunishmentType::LOST_ALL_REWARD
               ? 0
               : -1;
  }
};

} // namespace

RunOutcome SimulateRun(const LevelContent& level, int levelNumber, ReRollPolicy policy,
                       uint64_t& seed) {
  Run run{level.tiles, std::vector<bool>(level.tiles.size(), false)};
  const std::vector<int> script = ScriptedSteps(levelNumber);
  RunOutcome out;
  if (run.n() < 2)
    return out;
  while (true) {
    int steps = 0;
    if (out.rolls < static_cast<int>(script.size())) {
      steps = script[static_cast<size_t>(out.rolls)];
    } else {
      steps = Roll(seed);
      // From level 4 the first landing of a turn may be rolled again once.
      if (levelNumber >= 4 && policy == ReRollPolicy::AvoidHarm &&
          run.Judge(run.Wrap(run.at + steps)) < 0)
        steps = Roll(seed);
    }
    ++out.rolls;
    const bool empty = run.Consume();
    run.at = run.Wrap(run.at + steps);
    if (empty)
      return out; // the landing gives way to the energy-finished pop-up
    const Landing landing = run.Land();
    if (landing == Landing::Won) {
      out.won = true;
      return out;
    }
    if (landing == Landing::Lost)
      return out;
  }
}

WinEstimate EstimateWinRate(const LevelContent& level, int levelNumber, ReRollPolicy policy,
                            int trials, uint64_t seed) {
  WinEstimate e;
  e.trials = trials;
  int wins = 0;
  long long rollsOfWins = 0;
  for (int i = 0; i < trials; ++i) {
    const RunOutcome r = SimulateRun(level, levelNumber, policy, seed);
    if (r.won) {
      ++wins;
      rollsOfWins += r.rolls;
    }
  }
  if (trials > 0)
    e.winRate = static_cast<double>(wins) / trials;
  if (wins > 0)
    e.meanRollsOfWins = static_cast<double>(rollsOfWins) / wins;
  return e;
}

} // namespace game

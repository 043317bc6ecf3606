#pragma once
// What a batch of simulated games says about each level: win rates, and the distributions of
// rolls, refills, advertisements, stars, coins and time. Every figure is kept as counts, so two
// summaries of disjoint seeds add up to exactly the summary of all the seeds: shards of a big
// run merge into what one run would have printed.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/autoplay/simulated_game.hpp"

namespace game {

// Counts of whole-number values.
class Histogram {
public:
  void Add(std::int64_t value, std::uint64_t times = 1);
  void Merge(const Histogram& other);
  std::uint64_t count() const { return count_; }
  // The smallest value with at least `q` of the counts at or below it (0 when empty).
  std::int64_t Quantile(double q) const;
  double Mean() const;
  const std::map<std::int64_t, std::uint64_t>& counts() const { return counts_; }

private:
  std::map<std::int64_t, std::uint64_t> counts_;
  std::uint64_t count_ = 0;
};

struct LevelSummary {
  int level = 0;
  std::string name;
  std::vector<std::string> tiles; // "START_TILE", "REWARD GEMS", ...: for the ring chart
  std::uint64_t games = 0;        // games that entered the level
  std::uint64_t wins = 0;
  std::uint64_t winsWithinFirstCells = 0;
  Histogram rolls, refills, adsWatched, starsSpent, coinsEarned;
  Histogram coinRefills;     // refills paid with stars bought with coins at the empty bar
  Histogram starsBought;     // stars bought with coins in the store while the level was on
  Histogram coinsSpent;      // and the coins paid for them
  Histogram restarts;        // times the level was entered again (left, lost) in one game
  Histogram tenthsOfSeconds; // time to win, won levels only, in tenths of a second
  std::vector<std::uint64_t> energyOutByTile; // per tile of the ring

  double WinRateWithinFirstCells() const;
  double WinRate() const;
};

// A failed game, for the report; a summary keeps the lowest seeds.
struct GameFailure {
  std::uint64_t seed = 0;
  std::string why;
};

struct SimulationSummary {
  static constexpr std::size_t kFailuresKept = 10;

  SimulationPolicy policy;
  std::string content;    // the content's fingerprint: shards of other content do not merge
  std::string levelsFile; // where the levels came from, for the reader
  std::vector<std::pair<std::uint64_t, std::uint64_t>> seeds; // inclusive ranges, ascending
  std::uint64_t games = 0;
  std::uint64_t completed = 0;
  std::uint64_t failed = 0; // games with a failure
  std::uint64_t gameFrames = 0;
  Histogram tenthsOfGameSeconds; // the whole game's time
  std::vector<GameFailure> failures;
  std::vector<LevelSummary> levels;
};

// An empty summary for `content` played with `policy`.
SimulationSummary StartSummary(const GameContent& content, const SimulationPolicy& policy,
                               std::string levelsFile);
// Adds one game; its seed joins the seed ranges.
void AddGame(SimulationSummary& summary, const GameRecord& game);
// Adds `other` (of other seeds) to `into`; an error names what does not match.
std::optional<std::string> MergeSummary(SimulationSummary& into, const SimulationSummary& other);

// The content's fingerprint: the levels' names, tiles and positions, and the tuning.
std::string ContentFingerprint(const GameContent& content);
std::string PolicyName(const SimulationPolicy& policy); // "polite bot, re-roll off, pays stars"
// "fill", "none", "display", "offline": the --ads option's words.
const char* AdConditionWord(AdCondition ads);

// The largest summary file read: room for millions of seed ranges.
inline constexpr std::size_t kMaxSummaryJsonBytes = 64u << 20;

std::string SummaryJson(const SimulationSummary& summary);
// A summary written by SummaryJson; an error names the file and what is wrong in it.
std::optional<std::string> ParseSummaryJson(std::string_view text, std::string_view file,
                                            SimulationSummary& out);

// The summary's seeds as "1-1000" or "1-500, 701-900".
std::string SeedsText(const SimulationSummary& summary);

// The table per level, for a terminal.
std::string SummaryTable(const SimulationSummary& summary);

} // namespace game

/*
 * Gathers simulated games into counts that can be added together, writes them as JSON, reads them
 * back and prints them as a table. StartSummary comes first, because it fixes the policy, levels
 * and tile counters that AddGame fills in and MergeSummary compares. Most figures are kept as
 * histograms of whole numbers, not averages, so medians and percentiles can be worked out after
 * any number of merges. The seed ranges record which games are counted; they stay sorted, disjoint
 * and joined where adjacent, and both AddSeeds and JoinedSeeds depend on that order.
 */
#include "game/autoplay/simulation_summary.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/data/bounded_json.hpp"
#include "engine/data/printable_text.hpp"
#include "game/board/tile_kinds.hpp"
#include "game/content/level_content.hpp"

namespace game {

namespace {

// ParseSummaryJson refuses a file with any other number. Figures read through OptionalCounts may
// be absent without a change of number.
constexpr int kFormatVersion = 1;
constexpr const char* kFormatName = "tavlon-simulation";

// FNV-1a, 64 bits: the same on every platform.
void Hash(std::uint64_t& h, std::string_view text) {
  // FNV-1a xors each byte before it multiplies; swapping the two gives other fingerprints. Reading
  // through unsigned char keeps bytes above 127 the same whether or not the platform's char is
  // signed, and the unsigned product simply wraps.
  for (unsigned char c : text) {
    h ^= c;
    h *= 0x100000001B3ull;
  }
  // 0xFF never occurs in valid UTF-8, so such text cannot imitate the separator.
  h ^= 0xFF; // a separator, so "ab"+"c" differs from "a"+"bc"
  h *= 0x100000001B3ull;
}

// Adds the inclusive range [from, to] to sorted, disjoint `ranges`; false when it overlaps one.
bool AddSeeds(std::vector<std::pair<std::uint64_t, std::uint64_t>>& ranges, std::uint64_t from,
              std::uint64_t to) {
  // Finds the first range starting at `from` or later. As the list is sorted and disjoint, only
  // this range and the one before it can overlap the new one, so two checks are enough.
  auto at = std::lower_bound(ranges.begin(), ranges.end(), std::make_pair(from, from));
  if (at != ranges.end() && at->first <= to)
    return false;
  if (at != ranges.begin() && std::prev(at)->second >= from)
    return false;
  // Join to the right first, then to the left. With {1-3, 5-7} and seed 4, the new 4-4 takes over
  // the end of 5-7 and becomes 4-7, then 1-3 takes over that end and a single 1-7 is left. Erasing
  // the element after `at` keeps `at` valid for the second step.
  at = ranges.insert(at, {from, to});
  if (std::next(at) != ranges.end() && to != UINT64_MAX && std::next(at)->first == to + 1) {
    at->second = std::next(at)->second;
    ranges.erase(std::next(at));
  }
  if (at != ranges.begin() && std::prev(at)->second != UINT64_MAX &&
      std::prev(at)->second + 1 == from) {
    std::prev(at)->second = at->second;
    ranges.erase(at);
  }
  return true;
}

using SeedRanges = std::vector<std::pair<std::uint64_t, std::uint64_t>>;

// Whether `to` ends right before `from` starts, so the two ranges join.
bool Adjacent(std::uint64_t to, std::uint64_t from) {
  // The first test keeps `to + 1` from wrapping to 0, which would join a range ending at the
  // largest seed to one starting at 0.
  return to != UINT64_MAX && to + 1 == from;
}

// Sorted, disjoint `a` and `b` as one sorted, disjoint list with adjacent ranges joined, in one
// pass over both; nullopt, with `overlap` set to a range of `b` that overlaps one of `a`, when
// they share a seed.
std::optional<SeedRanges> JoinedSeeds(const SeedRanges& a, const SeedRanges& b,
                                      std::pair<std::uint64_t, std::uint64_t>& overlap) {
  SeedRanges joined;
  joined.reserve(a.size() + b.size());
  std::size_t i = 0, k = 0;
  while (i < a.size() || k < b.size()) {
    // Takes whichever list has the lower start; on equal starts `b` goes first. The starts
    // therefore arrive in rising order, and the last joined range is the only one the next can
    // touch.
    const bool fromA = k == b.size() || (i < a.size() && a[i].first < b[k].first);
    const auto& next = fromA ? a[i++] : b[k++];
    // The ends are inclusive, so an equal seed is already an overlap: 1-5 followed by 5-9 shares
    // seed 5.
    if (!joined.empty() && joined.back().second >= next.first) {
      // When the range just taken is from `a`, the one it runs into came from `b`, since `a` does
      // not overlap itself. That was the last one taken from `b`, hence `k - 1`.
      overlap = fromA ? b[k - 1] : next;
      return std::nullopt;
    }
    if (!joined.empty() && Adjacent(joined.back().second, next.first))
      joined.back().second = next.second;
    else
      joined.push_back(next);
  }
  return joined;
}

// Keeps the failures with the lowest seeds, not the first to arrive. The lowest of a union are
// always among the lowest of its parts, so trimming after each game or merge gives the same list
// in any order. The `failed` counter still counts the ones dropped here.
void KeepLowestFailures(std::vector<GameFailure>& failures) {
  std::sort(failures.begin(), failures.end(),
            [](const GameFailure& a, const GameFailure& b) { return a.seed < b.seed; });
  if (failures.size() > SimulationSummary::kFailuresKept)
    failures.resize(SimulationSummary::kFailuresKept);
}

// Times become whole tenths of a second, so equal times share a histogram key and merge exactly:
// 12.34 s is stored as 123. Output multiplies by 0.1 to get seconds back.
std::int64_t Tenths(double seconds) {
  return static_cast<std::int64_t>(std::llround(seconds * 10.0));
}

} // namespace

// ---- histograms ----

void Histogram::Add(std::int64_t value, std::uint64_t times) {
  // Skipping zero keeps values that never occurred out of `counts_`, where they would otherwise
  // show up in the written counts. `count_` stays the sum of all the times.
  if (times == 0)
    return;
  counts_[value] += times;
  count_ += times;
}

void Histogram::Merge(const Histogram& other) {
  for (const auto& [value, times] : other.counts_)
    Add(value, times);
}

// Nearest-rank quantile: returns a value that was really recorded and never interpolates. It
// relies on `counts_` running in rising order of value. With value 2 seen three times and 5 once,
// q 0.5 gives rank 2 and returns 2, while q 0.9 gives 3.6, so rank 4, and returns 5. An empty
// histogram gives 0.
std::int64_t Histogram::Quantile(double q) const {
  if (count_ == 0)
    return 0;
  // The small subtraction stops a product that lands a hair above a whole number from being
  // rounded up to the next rank. The lower limit of 1 makes q = 0 return the smallest value.
  const auto rank =
      static_cast<std::uint64_t>(std::max(1.0, std::ceil(q * static_cast<double>(count_) - 1e-9)));
  std::uint64_t seen = 0;
  for (const auto& [value, times] : counts_) {
    seen += times;
    if (seen >= rank)
      return value;
  }
  // Reached when the rank is above the count, as with q over 1; the largest value is the answer
  // then.
  return counts_.rbegin()->first;
}

// The mean is in the unit of the stored values, so for times it is in tenths of a second until the
// caller scales it.
double Histogram::Mean() const {
  if (count_ == 0)
    return 0.0;
  double sum = 0.0;
  for (const auto& [value, times] : counts_)
    sum += static_cast<double>(value) * static_cast<double>(times);
  return sum / static_cast<double>(count_);
}

// A level no game has reached has a rate of 0 instead of a division by zero.
double LevelSummary::WinRateWithinFirstCells() const {
  return games ? static_cast<double>(winsWithinFirstCells) / static_cast<double>(games) : 0.0;
}

double LevelSummary::WinRate() const {
  return games ? static_cast<double>(wins) / static_cast<double>(games) : 0.0;
}

// ---- adding up ----

std::string ContentFingerprint(const GameContent& content) {
  // The standard 64-bit FNV offset basis. Everything below is hashed in a fixed order, so
  // reordering, adding or dropping a field changes every fingerprint, and summaries written before
  // such a change no longer merge with new ones.
  std::uint64_t h = 0xCBF29CE484222325ull;
  char number[32];
  for (const LevelContent& level : content.levels) {
    Hash(h, level.name);
    // What a level pays, rolls and hints is part of what was played.
    const LevelPlan plan = level.plan.value_or(LevelPlan{});
    // Floats are hashed as text with a fixed number of digits, so a difference smaller than the
    // last printed digit does not count as other content.
    std::snprintf(number, sizeof number, "%d,%d,%d,%.4f,%d,", plan.reward, plan.endsWithAd ? 1 : 0,
                  static_cast<int>(plan.rollStyle), static_cast<double>(plan.horizontalFoV),
                  static_cast<int>(plan.hints));
    Hash(h, number);
    for (size_t roll : plan.scriptedRolls)
      Hash(h, std::to_string(roll));
    for (TutorialStep step : plan.tutorial)
      Hash(h, ToString(step));
    Hash(h, ToString(plan.cameraOpening));
    for (const TileContent& tile : level.tiles) {
      Hash(h, TileLabel(tile.kind, tile.reward, tile.punishment));
      // A tile without a position hashes like one at the origin, just as a level without a plan
      // hashes like one with the default plan.
      const engine::vec2 at = tile.position.value_or(engine::vec2(0.0f));
      std::snprintf(number, sizeof number, "%.4f,%.4f", at.x, at.y);
      Hash(h, number);
    }
  }
  const TuningContent& t = content.tuning;
  for (const engine::vec3& euler : t.dicePos) {
    std::snprintf(number, sizeof number, "%.4f,%.4f,%.4f", euler.x, euler.y, euler.z);
    Hash(h, number);
  }
  for (float value : {t.diceSize, t.playerSpeed, t.playerAngularSpeed, t.tileSpacing,
                      t.horizontalFoV, t.cameraBlendTime, t.loadingSpeed}) {
    std::snprintf(number, sizeof number, "%.6g", static_cast<double>(value));
    Hash(h, number);
  }
  // So is what the stores sell and what a refill costs.
  for (const StarPackage& p : t.economy.starPackages)
    Hash(h, "stars " + std::to_string(p.stars) + " for " + std::to_string(p.price));
  for (const CoinOffer& o : t.economy.coinOffers)
    Hash(h, "coins " + std::to_string(o.coins) + " for " + std::to_string(o.adsNeeded));
  Hash(h, "refill step " + std::to_string(t.economy.energyStarPriceStep));
  // Padded to 16 hex digits, so the fingerprint has one fixed length even when the hash starts
  // with zeros.
  std::snprintf(number, sizeof number, "%016llx", static_cast<unsigned long long>(h));
  return number;
}

// These words go into the JSON, and ParseSummaryJson finds the condition by comparing with them,
// so changing one makes files already written unreadable. The last return serves only a value
// outside the enum.
const char* AdConditionWord(AdCondition ads) {
  switch (ads) {
  case AdCondition::Fill:
    return "fill";
  case AdCondition::NoFill:
    return "none";
  case AdCondition::FailingDisplays:
    return "display";
  case AdCondition::Offline:
    return "offline";
  }
  return "fill";
}

namespace {
// ", no ad fills": how the condition reads after the player's name (nothing for fill).
std::string ConditionSuffix(AdCondition ads) {
  switch (ads) {
  case AdCondition::NoFill:
    return ", no ad fills";
  case AdCondition::FailingDisplays:
    return ", ads fail to display";
  case AdCondition::Offline:
    return ", offline";
  case AdCondition::Fill:
    break;
  }
  return "";
}
} // namespace

// Describes a policy for the table, the JSON and merge errors, for example "polite bot, re-roll
// 25%, watches ads, offline" for a chance of 0.25. A chaos player's re-roll chance and way of
// paying are left out of the name, although MergeSummary still compares them.
std::string PolicyName(const SimulationPolicy& policy) {
  if (policy.player == SimulatedPlayer::Chaos)
    return "chaos player" + ConditionSuffix(policy.ads);
  std::string name = "polite bot, re-roll ";
  if (policy.reRollChance <= 0.0)
    name += "off";
  else if (policy.reRollChance >= 1.0)
    name += "on";
  else
    name += std::to_string(static_cast<int>(std::lround(policy.reRollChance * 100))) + "%";
  name += policy.payStars ? ", pays stars" : ", watches ads";
  return name + ConditionSuffix(policy.ads);
}

// Levels are numbered from 1 in content order, and each tile gets a zeroed counter at its own
// index. AddGame uses both numbers as indexes, so the summary must come from the same content the
// games are played on.
SimulationSummary StartSummary(const GameContent& content, const SimulationPolicy& policy,
                               std::string levelsFile) {
  SimulationSummary s;
  s.policy = policy;
  s.content = ContentFingerprint(content);
  s.levelsFile = std::move(levelsFile);
  for (size_t i = 0; i < content.levels.size(); ++i) {
    LevelSummary& level = s.levels.emplace_back();
    level.level = static_cast<int>(i) + 1;
    level.name = content.levels[i].name;
    for (const TileContent& tile : content.levels[i].tiles)
      level.tiles.push_back(TileLabel(tile.kind, tile.reward, tile.punishment));
    level.energyOutByTile.assign(level.tiles.size(), 0);
  }
  return s;
}

// Adds one finished game. Each level record counts as one game of its level, so a level's `games`
// can be lower than the summary's when some games never got that far.
void AddGame(SimulationSummary& summary, const GameRecord& game) {
  // The call stands outside the assert because it also records the seed; inside, it would vanish
  // from builds with NDEBUG. `fresh` is then unused there, hence the attribute.
  [[maybe_unused]] const bool fresh = AddSeeds(summary.seeds, game.seed, game.seed);
  assert(fresh && "AddGame: this seed is in the summary already; play each seed once");
  ++summary.games;
  summary.completed += game.completed ? 1 : 0;
  summary.gameFrames += game.frames;
  summary.tenthsOfGameSeconds.Add(Tenths(game.gameSeconds));
  if (!game.failure.empty()) {
    ++summary.failed;
    summary.failures.push_back({game.seed, game.failure});
    KeepLowestFailures(summary.failures);
  }
  for (const LevelRecord& r : game.levels) {
    // Level numbers start at 1, so 0 and anything past the last level have no entry and are
    // skipped.
    if (r.level < 1 || r.level > static_cast<int>(summary.levels.size()))
      continue;
    LevelSummary& l = summary.levels[static_cast<size_t>(r.level - 1)];
    ++l.games;
    l.wins += r.won ? 1 : 0;
    l.winsWithinFirstCells += r.wonWithinFirstCells ? 1 : 0;
    l.rolls.Add(r.rolls);
    l.refills.Add(r.refills);
    l.adsWatched.Add(r.adsWatched);
    l.starsSpent.Add(r.starsSpent);
    l.coinsEarned.Add(r.coinsEarned);
    l.coinRefills.Add(r.coinRefills);
    l.starsBought.Add(r.starsBought);
    l.coinsSpent.Add(r.coinsSpent);
    // The first attempt is not a restart: three attempts count as 2, and the limit keeps a record
    // with no attempts at 0 rather than -1.
    l.restarts.Add(std::max(0, r.attempts - 1));
    // Only won levels add a time, so this histogram can hold fewer entries than the level has
    // games, and its median is the median time of a win.
    if (r.won)
      l.tenthsOfSeconds.Add(Tenths(r.seconds));
    // A tile listed twice is counted twice: the counters hold the times energy ran out, not the
    // number of games in which it did.
    for (int tile : r.energyOutTiles) {
      if (tile >= 0 && tile < static_cast<int>(l.energyOutByTile.size()))
        ++l.energyOutByTile[static_cast<size_t>(tile)];
    }
  }
}

// Adds `other` to `into`, or returns the reason it cannot. All three checks come before the first
// change, so a refused merge leaves `into` as it was.
std::optional<std::string> MergeSummary(SimulationSummary& into, const SimulationSummary& other) {
  const SimulationPolicy& a = into.policy;
  const SimulationPolicy& b = other.policy;
  // The chances are compared exactly. That works across files too, because the JSON library writes
  // doubles with enough digits to read back the same value.
  if (a.player != b.player || a.reRollChance != b.reRollChance || a.payStars != b.payStars ||
      a.ads != b.ads)
    return "played by another policy (" + PolicyName(other.policy) + ", not " +
           PolicyName(into.policy) + ")";
  // Levels are added up by index, so both sides need the same levels in the same order. The equal
  // length also keeps `other.levels[i]` below within bounds.
  if (into.content != other.content || into.levels.size() != other.levels.size())
    return "played on other levels (content " + other.content + ", not " + into.content + ")";
  std::pair<std::uint64_t, std::uint64_t> overlap;
  // The joined ranges go into a new list, and `into.seeds` is replaced only once no seed turns out
  // to be shared.
  std::optional<SeedRanges> seeds = JoinedSeeds(into.seeds, other.seeds, overlap);
  if (!seeds)
    return "seeds " + std::to_string(overlap.first) + "-" + std::to_string(overlap.second) +
           " overlap seeds already merged";
  into.seeds = std::move(*seeds);
  into.games += other.games;
  into.completed += other.completed;
  into.failed += other.failed;
  into.gameFrames += other.gameFrames;
  into.tenthsOfGameSeconds.Merge(other.tenthsOfGameSeconds);
  // Both lists go in whole before the cut, so the lowest seeds of the two together survive.
  into.failures.insert(into.failures.end(), other.failures.begin(), other.failures.end());
  KeepLowestFailures(into.failures);
  for (size_t i = 0; i < into.levels.size(); ++i) {
    LevelSummary& mine = into.levels[i];
    const LevelSummary& theirs = other.levels[i];
    mine.games += theirs.games;
    mine.wins += theirs.wins;
    mine.winsWithinFirstCells += theirs.winsWithinFirstCells;
    mine.rolls.Merge(theirs.rolls);
    mine.refills.Merge(theirs.refills);
    mine.adsWatched.Merge(theirs.adsWatched);
    mine.starsSpent.Merge(theirs.starsSpent);
    mine.coinsEarned.Merge(theirs.coinsEarned);
    mine.coinRefills.Merge(theirs.coinRefills);
    mine.starsBought.Merge(theirs.starsBought);
    mine.coinsSpent.Merge(theirs.coinsSpent);
    mine.restarts.Merge(theirs.restarts);
    mine.tenthsOfSeconds.Merge(theirs.tenthsOfSeconds);
    // Stops at the shorter list, so neither side is indexed past its end.
    for (size_t t = 0; t < mine.energyOutByTile.size() && t < theirs.energyOutByTile.size(); ++t)
      mine.energyOutByTile[t] += theirs.energyOutByTile[t];
  }
  return std::nullopt;
}

// ---- JSON ----

namespace {

using Json = nlohmann::ordered_json; // written: members in the order they are set
using ReadJson = nlohmann::json;

// A summary of a big run holds a few levels and the seed ranges of its shards; 64 MiB is room
// for millions of ranges. The format nests six deep (levels, a level, a figure, its counts, a
// pair); a little more is allowed.
constexpr engine::JsonLimits kSummaryLimits{kMaxSummaryJsonBytes, 16};

// `scale` sets the decimals kept: with 1000, 0.123456 becomes 0.123.
double Rounded(double value, double scale) {
  return std::round(value * scale) / scale;
}

// `unit` scales the median, p90 and mean only; `counts` keeps the raw stored values. A time of
// 12.3 s thus has a median of about 12.3 but a count entry under 123, which is what Reader::Counts
// reads back.
Json HistogramJson(const Histogram& h, double unit = 1.0) {
  Json j;
  j["median"] = static_cast<double>(h.Quantile(0.5)) * unit;
  j["p90"] = static_cast<double>(h.Quantile(0.9)) * unit;
  j["mean"] = Rounded(h.Mean() * unit, 1000.0);
  Json counts = Json::array();
  for (const auto& [value, times] : h.counts())
    counts.push_back(Json::array({value, times}));
  j["counts"] = std::move(counts);
  return j;
}

const char* PlayerWord(SimulatedPlayer player) {
  return player == SimulatedPlayer::Chaos ? "chaos" : "polite";
}

// Reading: each step names where it is, so a hand-edited shard says what is wrong in it.
struct Reader {
  std::string_view file;
  std::optional<std::string> error;

  // Keeps the first error only, as later ones are often just its consequences. Returning false
  // lets a check fail and report in one statement, and lets the callers chain reads with || and
  // stop at the first failure.
  bool Fail(const std::string& where, const std::string& what) {
    if (!error)
      error = std::string(file) + ": " + where + ": " + what;
    return false;
  }
  // The returned pointer points into the parsed document, so it is valid only while that document
  // lives unchanged. Null means the error has already been recorded.
  const ReadJson* Member(const ReadJson& obj, const char* name, const std::string& where) {
    if (!obj.is_object()) {
      Fail(where, "expected an object");
      return nullptr;
    }
    auto it = obj.find(name);
    if (it == obj.end()) {
      Fail(where.empty() ? name : where + "." + name, "missing");
      return nullptr;
    }
    return &*it;
  }
  bool Unsigned(const ReadJson& obj, const char* name, const std::string& where,
                std::uint64_t& out) {
    const ReadJson* v = Member(obj, name, where);
    if (!v)
      return false;
    // The library tells signed from unsigned integers, so a signed number is accepted as long as
    // it is not negative. -1 and 1.5 are both refused.
    if (!v->is_number_unsigned() && !(v->is_number_integer() && v->get<std::int64_t>() >= 0))
      return Fail(where + "." + name, "expected a whole number of 0 or more");
    out = v->get<std::uint64_t>();
    return true;
  }
  bool Text(const ReadJson& obj, const char* name, const std::string& where, std::string& out) {
    const ReadJson* v = Member(obj, name, where);
    if (!v)
      return false;
    if (!v->is_string())
      return Fail(where + "." + name, "expected a string");
    out = v->get<std::string>();
    return true;
  }
  // A figure added later: a file without it has none.
  bool OptionalCounts(const ReadJson& obj, const char* name, const std::string& where,
                      Histogram& out) {
    // Only absence is forgiven: a member that is there but malformed still fails through Counts.
    // Something that is not an object passes here, and is caught by the required members read
    // before it in the same chain.
    return !obj.is_object() || !obj.contains(name) || Counts(obj, name, where, out);
  }
  // Reads only `counts`; the median, p90 and mean beside it are ignored and worked out again when
  // needed, so editing them by hand has no effect. Pairs are added to `out`, so it should start
  // empty, and a value listed twice has its counts summed.
  bool Counts(const ReadJson& obj, const char* name, const std::string& where, Histogram& out) {
    const ReadJson* h = Member(obj, name, where);
    const ReadJson* counts = h ? Member(*h, "counts", where + "." + name) : nullptr;
    if (!counts)
      return false;
    const std::string at = where + "." + name + ".counts";
    if (!counts->is_array())
      return Fail(at, "expected a list of [value, count] pairs");
    for (const ReadJson& pair : *counts) {
      // The value may be negative but the count may not: [-2, 5] is accepted and [2, -5] is
      // refused.
      if (!pair.is_array() || pair.size() != 2 || !pair[0].is_number_integer() ||
          !pair[1].is_number_unsigned())
        return Fail(at, "expected [value, count] pairs of whole numbers, found " + pair.dump());
      out.Add(pair[0].get<std::int64_t>(), pair[1].get<std::uint64_t>());
    }
    return true;
  }
};

} // namespace

// Writes the raw counts that ParseSummaryJson needs, along with figures meant for people, such as
// the policy's name and the win rate, which are not read back. Text that is not valid UTF-8 gets
// replacement characters on output, where the library's default would throw.
std::string SummaryJson(const SimulationSummary& s) {
  Json j;
  j["format"] = kFormatName;
  j["version"] = kFormatVersion;
  j["policy"] = {{"player", PlayerWord(s.policy.player)},
                 {"reroll", s.policy.reRollChance},
                 {"pay_stars", s.policy.payStars},
                 {"ads", AdConditionWord(s.policy.ads)},
                 {"name", PolicyName(s.policy)}};
  j["content"] = s.content;
  j["levels_file"] = s.levelsFile;
  Json seeds = Json::array();
  // Both ends are inclusive, so a single seed 7 is written as [7, 7].
  for (const auto& [from, to] : s.seeds)
    seeds.push_back(Json::array({from, to}));
  j["seeds"] = std::move(seeds);
  j["games"] = s.games;
  j["completed"] = s.completed;
  j["failed"] = s.failed;
  j["frames"] = s.gameFrames;
  j["game_seconds"] = HistogramJson(s.tenthsOfGameSeconds, 0.1);
  Json failures = Json::array();
  for (const GameFailure& f : s.failures)
    failures.push_back({{"seed", f.seed}, {"why", f.why}});
  j["failures"] = std::move(failures);
  Json levels = Json::array();
  for (const LevelSummary& l : s.levels) {
    Json level;
    level["level"] = l.level;
    level["name"] = l.name;
    level["games"] = l.games;
    level["wins"] = l.wins;
    level["wins_within_first_cells"] = l.winsWithinFirstCells;
    level["win_rate_within_first_cells"] = Rounded(l.WinRateWithinFirstCells(), 10000.0);
    level["rolls"] = HistogramJson(l.rolls);
    level["refills"] = HistogramJson(l.refills);
    level["ads_watched"] = HistogramJson(l.adsWatched);
    level["stars_spent"] = HistogramJson(l.starsSpent);
    level["coins_earned"] = HistogramJson(l.coinsEarned);
    level["coin_refills"] = HistogramJson(l.coinRefills);
    level["stars_bought"] = HistogramJson(l.starsBought);
    level["coins_spent"] = HistogramJson(l.coinsSpent);
    level["restarts"] = HistogramJson(l.restarts);
    level["seconds"] = HistogramJson(l.tenthsOfSeconds, 0.1);
    level["tiles"] = l.tiles;
    level["energy_out_by_tile"] = l.energyOutByTile;
    levels.push_back(std::move(level));
  }
  j["levels"] = std::move(levels);
  // Every character past ASCII as a \u escape: what a merged file said reaches no terminal raw.
  return j.dump(1, ' ', /*ensure_ascii=*/true, Json::error_handler_t::replace);
}

// Reads a file written by SummaryJson and returns what is wrong with it, or nullopt. Everything is
// gathered in a local summary that is moved to `out` at the very end, so a failure at any point
// leaves `out` untouched.
std::optional<std::string> ParseSummaryJson(std::string_view text, std::string_view file,
                                            SimulationSummary& out) {
  ReadJson j;
  Reader r{file, std::nullopt};
  // The size and nesting limits apply during parsing, before any member is looked at.
  if (const auto error = engine::ParseBoundedJson(text, kSummaryLimits, j))
    return std::string(file) +
           ": not JSON (a file written by tavlon simulate --json): " + error->Message();
  std::string format;
  std::uint64_t version = 0;
  if (!r.Text(j, "format", "", format) || !r.Unsigned(j, "version", "", version))
    return r.error;
  // Checked before the rest, so a file of another kind is reported as such and not as missing some
  // member.
  if (format != kFormatName || version != kFormatVersion)
    return std::string(file) + ": not a simulation of this version (format \"" + format +
           "\", version " + std::to_string(version) + "; expected \"" + kFormatName +
           "\", version " + std::to_string(kFormatVersion) + ")";
  SimulationSummary s;
  const ReadJson* policy = r.Member(j, "policy", "");
  std::string player;
  if (!policy || !r.Text(*policy, "player", "policy", player))
    return r.error;
  if (player != "polite" && player != "chaos")
    return std::string(file) + ": policy.player: expected \"polite\" or \"chaos\", not \"" +
           player + "\"";
  s.policy.player = player == "chaos" ? SimulatedPlayer::Chaos : SimulatedPlayer::Polite;
  const ReadJson* reroll = r.Member(*policy, "reroll", "policy");
  // The second lookup runs only if the first succeeded, so one null check covers both, and
  // `reroll` may be dereferenced after it.
  const ReadJson* payStars = reroll ? r.Member(*policy, "pay_stars", "policy") : nullptr;
  if (!payStars)
    return r.error;
  if (!reroll->is_number() || !payStars->is_boolean())
    return std::string(file) + ": policy: reroll is a number and pay_stars true or false";
  s.policy.reRollChance = reroll->get<double>();
  s.policy.payStars = payStars->get<bool>();
  // Written since the ad condition was added; older files played with every ad filling.
  if (const auto ads = policy->find("ads"); ads != policy->end()) {
    const AdCondition all[] = {AdCondition::Fill, AdCondition::NoFill, AdCondition::FailingDisplays,
                               AdCondition::Offline};
    // Compares with the words AdConditionWord writes, so reading and writing share one spelling. A
    // condition added to the enum must also be added to `all`, or files that use it are refused.
    const auto known = std::find_if(std::begin(all), std::end(all), [&](AdCondition c) {
      return ads->is_string() && ads->get<std::string>() == AdConditionWord(c);
    });
    if (known == std::end(all))
      return std::string(file) +
             ": policy.ads: expected \"fill\", \"none\", \"display\" or \"offline\", found " +
             ads->dump();
    s.policy.ads = *known;
  }
  if (!r.Text(j, "content", "", s.content) || !r.Text(j, "levels_file", "", s.levelsFile))
    return r.error;
  const ReadJson* seeds = r.Member(j, "seeds", "");
  if (!seeds)
    return r.error;
  // The ranges in any order, sorted once: a file of many ranges in falling order costs no
  // more than one in rising order.
  const auto badRange = [&](const std::string& found) {
    return std::string(file) + ": seeds: expected disjoint [first, last] ranges, found " + found;
  };
  SeedRanges ranges;
  if (seeds->is_array())
    ranges.reserve(seeds->size());
  for (const ReadJson& range : seeds->is_array() ? *seeds : ReadJson::array()) {
    // The order test comes last because both entries must be known to be unsigned before they are
    // read. It refuses a reversed range such as [9, 3], which the joining below could not handle.
    if (!range.is_array() || range.size() != 2 || !range[0].is_number_unsigned() ||
        !range[1].is_number_unsigned() ||
        range[0].get<std::uint64_t>() > range[1].get<std::uint64_t>())
      return badRange(range.dump());
    ranges.emplace_back(range[0].get<std::uint64_t>(), range[1].get<std::uint64_t>());
  }
  std::sort(ranges.begin(), ranges.end());
  std::pair<std::uint64_t, std::uint64_t> overlap;
  // With an empty first list, JoinedSeeds checks the sorted ranges against each other. [1, 3] and
  // [4, 6] become 1-6, while [1, 5] and [5, 9] fail and [5, 9] is the one reported. This restores
  // the order that later merges rely on.
  std::optional<SeedRanges> joined = JoinedSeeds({}, ranges, overlap);
  if (!joined)
    return badRange("[" + std::to_string(overlap.first) + ", " + std::to_string(overlap.second) +
                    "], which overlaps another");
  s.seeds = std::move(*joined);
  if (!r.Unsigned(j, "games", "", s.games) || !r.Unsigned(j, "completed", "", s.completed) ||
      !r.Unsigned(j, "failed", "", s.failed) || !r.Unsigned(j, "frames", "", s.gameFrames) ||
      !r.Counts(j, "game_seconds", "", s.tenthsOfGameSeconds))
    return r.error;
  const ReadJson* failures = r.Member(j, "failures", "");
  if (!failures)
    return r.error;
  for (const ReadJson& f : failures->is_array() ? *failures : ReadJson::array()) {
    GameFailure failure;
    if (!r.Unsigned(f, "seed", "failures", failure.seed) ||
        !r.Text(f, "why", "failures", failure.why))
      return r.error;
    s.failures.push_back(std::move(failure));
  }
  const ReadJson* levels = r.Member(j, "levels", "");
  if (!levels)
    return r.error;
  if (!levels->is_array())
    return std::string(file) + ": levels: expected a list";
  for (size_t i = 0; i < levels->size(); ++i) {
    const ReadJson& lj = (*levels)[i];
    // Errors name the level by its index from 0, as in levels[0].rolls, while the level number
    // itself starts at 1. That number comes from the position; the file's own `level` member is
    // not read.
    const std::string at = "levels[" + std::to_string(i) + "]";
    LevelSummary l;
    l.level = static_cast<int>(i) + 1;
    if (!r.Text(lj, "name", at, l.name) || !r.Unsigned(lj, "games", at, l.games) ||
        !r.Unsigned(lj, "wins", at, l.wins) ||
        !r.Unsigned(lj, "wins_within_first_cells", at, l.winsWithinFirstCells) ||
        !r.Counts(lj, "rolls", at, l.rolls) || !r.Counts(lj, "refills", at, l.refills) ||
        !r.Counts(lj, "ads_watched", at, l.adsWatched) ||
        !r.Counts(lj, "stars_spent", at, l.starsSpent) ||
        !r.Counts(lj, "coins_earned", at, l.coinsEarned) ||
        !r.OptionalCounts(lj, "coin_refills", at, l.coinRefills) ||
        !r.OptionalCounts(lj, "stars_bought", at, l.starsBought) ||
        !r.OptionalCounts(lj, "coins_spent", at, l.coinsSpent) ||
        !r.OptionalCounts(lj, "restarts", at, l.restarts) ||
        !r.Counts(lj, "seconds", at, l.tenthsOfSeconds))
      return r.error;
    const ReadJson* tiles = r.Member(lj, "tiles", at);
    const ReadJson* runOuts = tiles ? r.Member(lj, "energy_out_by_tile", at) : nullptr;
    if (!runOuts)
      return r.error;
    // The two lists are parallel: entry i of the second counts the run-outs on tile i of the
    // first.
    if (!tiles->is_array() || !runOuts->is_array() || tiles->size() != runOuts->size())
      return std::string(file) + ": " + at +
             ": tiles and energy_out_by_tile are lists of the same length";
    for (const ReadJson& t : *tiles) {
      if (!t.is_string())
        return std::string(file) + ": " + at + ".tiles: expected tile names";
      l.tiles.push_back(t.get<std::string>());
    }
    for (const ReadJson& n : *runOuts) {
      if (!n.is_number_unsigned())
        return std::string(file) + ": " + at + ".energy_out_by_tile: expected whole numbers";
      l.energyOutByTile.push_back(n.get<std::uint64_t>());
    }
    s.levels.push_back(std::move(l));
  }
  out = std::move(s);
  return std::nullopt;
}

// ---- the table ----

std::string SeedsText(const SimulationSummary& s) {
  // A merge of many scattered parts can hold thousands of ranges: the first few say enough.
  constexpr std::size_t kShown = 6;
  std::string text;
  for (std::size_t i = 0; i < s.seeds.size() && i < kShown; ++i) {
    // Ranges 1-1000 and 2001-2001 read as "1-1000, 2001": a range of one seed is shown as a single
    // number.
    const auto [from, to] = s.seeds[i];
    text += (i ? ", " : "") + std::to_string(from);
    if (to != from)
      text += "-" + std::to_string(to);
  }
  if (s.seeds.size() > kShown)
    text += " and " + std::to_string(s.seeds.size() - kShown) + " more ranges";
  return text.empty() ? "none" : text;
}

std::string SummaryTable(const SimulationSummary& s) {
  std::string table;
  char line[256];
  // Formats "median/p90". Plain counts are printed whole, as in 12/20; with a unit of 0.1, stored
  // tenths 123 and 200 become 12.3/20.0.
  auto pair = [](const Histogram& h, double unit = 1.0) {
    char text[32];
    if (unit == 1.0)
      std::snprintf(text, sizeof text, "%lld/%lld", static_cast<long long>(h.Quantile(0.5)),
                    static_cast<long long>(h.Quantile(0.9)));
    else
      std::snprintf(text, sizeof text, "%.1f/%.1f", static_cast<double>(h.Quantile(0.5)) * unit,
                    static_cast<double>(h.Quantile(0.9)) * unit);
    return std::string(text);
  };
  std::snprintf(line, sizeof line, "%llu games (%llu completed, %llu failed), %s\n",
                static_cast<unsigned long long>(s.games),
                static_cast<unsigned long long>(s.completed),
                static_cast<unsigned long long>(s.failed), PolicyName(s.policy).c_str());
  table += line;
  table += "figures are median/90th percentile per game; win rate: won within the first ten "
           "energy cells;\nby-coins: refills paid with stars bought with coins; restarts: the "
           "level entered again (left or lost);\nstars: spent; bought: stars bought with coins "
           "in the store\n";
  // The widths here must match those of the row format in the loop below, or the columns no longer
  // line up. The coins column shows coins earned; coins spent appear only in the JSON.
  std::snprintf(line, sizeof line, "%-6s %8s %8s %9s %8s %9s %9s %8s %8s %8s %9s %13s\n", "level",
                "games", "win<=10", "rolls", "refills", "by-coins", "restarts", "ads", "stars",
                "bought", "coins", "seconds");
  table += line;
  for (const LevelSummary& l : s.levels) {
    char rate[16];
    // The rate is a fraction, so 1 win in 8 games prints as 12.5%. A level without games prints
    // 0.0% and 0/0 figures.
    std::snprintf(rate, sizeof rate, "%.1f%%", 100.0 * l.WinRateWithinFirstCells());
    std::snprintf(line, sizeof line, "%-6d %8llu %8s %9s %8s %9s %9s %8s %8s %8s %9s %13s\n",
                  l.level, static_cast<unsigned long long>(l.games), rate, pair(l.rolls).c_str(),
                  pair(l.refills).c_str(), pair(l.coinRefills).c_str(), pair(l.restarts).c_str(),
                  pair(l.adsWatched).c_str(), pair(l.starsSpent).c_str(),
                  pair(l.starsBought).c_str(), pair(l.coinsEarned).c_str(),
                  pair(l.tenthsOfSeconds, 0.1).c_str());
    table += line;
  }
  // A failure's words come from the file a summary was read from, when it was merged.
  for (const GameFailure& f : s.failures)
    table += "seed " + std::to_string(f.seed) + ": " + engine::PrintableText(f.why) + "\n";
  return table;
}

} // namespace game

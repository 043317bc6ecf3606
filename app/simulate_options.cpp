/*
 * Turns the words after `tavlon simulate` into a SimulateOptions, or into one sentence saying why
 * they cannot be used, and writes the command's help. A single table gives each option its help
 * text and a function that checks the value and stores it, so parsing and help work from the same
 * rows. Rules that involve two options wait until the whole command line has been read, and so
 * hold in whatever order the options come. Many of the functions also set playOptions, which later
 * rules out --merge.
 */
#include "app/simulate_options.hpp"

#include <algorithm>
#include <charconv>
#include <cstdlib>

#include "app/environment_read.hpp"
#include "engine/log/log.hpp"
#include "game/autoplay/simulation_summary.hpp"

namespace app {

// A const at namespace scope is private to its source file by default; the extern declaration in
// the included header is what lets other files link to this one.
const char* const kSimulateUsage =
    "usage: tavlon simulate [--runs N [--first-seed S] | --seeds A-B] [play options]\n"
    "                       [--json] [--report FILE.html]\n"
    "       tavlon simulate --merge A.json B.json ... [--json] [--report FILE.html]\n"
    "       tavlon simulate --compare A.json B.json ... [play options] [--json]\n"
    "                       [--report FILE.html]\n";

namespace {

namespace fs = std::filesystem;
using Values = std::span<const std::string_view>;

// The limit is tested on the 64-bit number, before --threads narrows it to unsigned, so the cast
// cannot lose digits.
constexpr unsigned kMaxThreads = 1024;

// Accepts decimal digits and nothing else: from_chars takes no leading space or plus sign, and no
// minus for an unsigned type. A number too large for 64 bits sets ec, and "12x" is refused because
// reading stops before the end of the text.
std::optional<std::uint64_t> WholeNumber(std::string_view text) {
  std::uint64_t n = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size())
    return std::nullopt;
  return n;
}

std::string Quoted(std::string_view text) {
  return engine::QuotedForLog(text, 80);
}

// Splits at the first dash, so "1-1000" becomes first 1 and count 1000, both ends included. In
// "1-2-3" the second half is "2-3", which is not a whole number, and the text is refused. The
// seeds are written only when every check has passed.
std::optional<std::string> ParseSeeds(std::string_view text, game::SeedRange& seeds) {
  const size_t dash = text.find('-');
  const auto first = WholeNumber(text.substr(0, dash));
  const auto last =
      dash == std::string_view::npos ? std::nullopt : WholeNumber(text.substr(dash + 1));
  if (!first || !last)
    return "--seeds takes a range of seeds A-B (say 1-1000), not " + Quoted(text);
  if (*last < *first)
    return "--seeds " + Quoted(text) + ": the last seed is below the first";
  // The count is the difference plus one, and for 0 to the largest seed that sum would wrap round
  // to 0.
  if (*last - *first >= UINT64_MAX - 1)
    return "--seeds " + Quoted(text) + ": too many seeds";
  seeds = {*first, *last - *first + 1};
  return std::nullopt;
}

// Parts are numbered from 0: "3/16" is accepted as the fourth of sixteen, while "16/16" is refused
// because the last one is 15. A count of 0 has to be refused first, since the second message
// subtracts 1 from it.
std::optional<std::string> ParseShard(std::string_view text, SimulateOptions& o) {
  const size_t slash = text.find('/');
  const auto index = WholeNumber(text.substr(0, slash));
  const auto count =
      slash == std::string_view::npos ? std::nullopt : WholeNumber(text.substr(slash + 1));
  if (!index || !count || *count == 0)
    return "--shard takes I/N, part I (from 0) of N parts (say 3/16), not " + Quoted(text);
  if (*index >= *count)
    return "--shard " + Quoted(text) + ": parts are numbered 0 to " + std::to_string(*count - 1);
  o.shardIndex = *index;
  o.shardCount = *count;
  return std::nullopt;
}

// Brings the three forms down to one probability, with on as 1 and off as 0. The text is copied
// because strtod needs a terminating null, which a string_view does not promise.
std::optional<std::string> ParseReRoll(std::string_view text, game::SimulationPolicy& policy) {
  if (text == "on") {
    policy.reRollChance = 1.0;
  } else if (text == "off") {
    policy.reRollChance = 0.0;
  } else {
    // strtod, not from_chars: the browser build's library reads no floating-point numbers
    // that way. Digits and one point only, so no locale or hexadecimal form gets in.
    const std::string copy(text);
    char* end = nullptr;
    const bool plain = !copy.empty() && copy.find_first_not_of("0123456789.") == std::string::npos;
    const double p = plain ? std::strtod(copy.c_str(), &end) : -1.0;
    // Text with a wrong character never reached strtod, so `end` is still null and `plain` must be
    // tested first. Comparing `end` with the end of the copy catches "1.2.3", where reading stops
    // at the second point, and a lone ".", where nothing is read.
    if (!plain || end != copy.c_str() + copy.size() || !(p >= 0.0 && p <= 1.0))
      return "--reroll takes on, off or a chance from 0 to 1, not " + Quoted(text);
    policy.reRollChance = p;
  }
  return std::nullopt;
}

// Keeps the words in the order given, because the first condition becomes the baseline of a
// comparison. A list that names the same condition twice is refused.
std::optional<std::string> ParseAdConditions(std::string_view text,
                                             std::vector<game::AdCondition>& conditions) {
  const game::AdCondition all[] = {game::AdCondition::Fill, game::AdCondition::NoFill,
                                   game::AdCondition::FailingDisplays, game::AdCondition::Offline};
  conditions.clear();
  // For "fill,none" the words start at 0 and 5, and the next start, 10, is past the size of 9. The
  // test is <= so that an empty text or a trailing comma still yields an empty word to look up,
  // instead of being passed over.
  for (size_t from = 0; from <= text.size();) {
    const size_t comma = std::min(text.find(',', from), text.size());
    const std::string_view word = text.substr(from, comma - from);
    const auto known = std::find_if(std::begin(all), std::end(all), [word](game::AdCondition c) {
      return word == game::AdConditionWord(c);
    });
    if (known == std::end(all))
      return "--ads takes fill (as the service settings say), none (no ad fills), display "
             "(every ad fails to display) or offline (no network), or several of them "
             "separated by commas, not " +
             Quoted(text);
    if (std::find(conditions.begin(), conditions.end(), *known) != conditions.end())
      return "--ads " + Quoted(text) + " names " + Quoted(word) + " twice";
    conditions.push_back(*known);
    from = comma + 1;
  }
  return std::nullopt;
}

// An option that says how the games are played: refused where no game is played (--merge).
template <auto Member> std::optional<std::string> PlayPath(SimulateOptions& o, Values values) {
  o.playOptions = true;
  return Path<Member>(o, values);
}

// The paths own their text, so the lists stay usable after the argument views are gone.
std::vector<fs::path> Files(Values values) {
  return {values.begin(), values.end()};
}

// Each function returns nothing on success or the whole message on failure. Those of the
// Takes::Value rows read v[0] unchecked and so count on the parser to hand them a value.
const Option<SimulateOptions> kSimulateOptions[] = {
    {"--runs", Takes::Value, "N", "a number of games",
     "plays N games (default 100): seeds 1 to N, or from --first-seed on",
     [](SimulateOptions& o, Values v) -> std::optional<std::string> {
       const auto n = WholeNumber(v[0]);
       if (!n || *n == 0)
         return "--runs takes a number of games of 1 or more, not " + Quoted(v[0]);
       // Sets only the count, as --first-seed sets only the start, so the pair works in either
       // order: --runs 50 with --first-seed 101 plays seeds 101 to 150.
       o.seeds.count = *n;
       o.playOptions = true;
       return std::nullopt;
     }},
    {"--first-seed", Takes::Value, "S", "a seed",
     "the seed of the first of the --runs games (default 1)",
     [](SimulateOptions& o, Values v) -> std::optional<std::string> {
       const auto n = WholeNumber(v[0]);
       if (!n)
         return "--first-seed takes a whole number, not " + Quoted(v[0]);
       o.seeds.first = *n;
       o.playOptions = true;
       return std::nullopt;
     }},
    {"--seeds", Takes::Value, "A-B", "a range of seeds A-B",
     "plays the seeds A to B instead (say 500-999); a seed plays the game tavlon --headless "
     "--autoplay --seed plays",
     [](SimulateOptions& o, Values v) {
       o.playOptions = true;
       return ParseSeeds(v[0], o.seeds);
     }},
    {"--threads", Takes::Value, "N", "a number of threads",
     "games played at once, one engine each (default: one per core this process may use)",
     [](SimulateOptions& o, Values v) -> std::optional<std::string> {
       const auto n = WholeNumber(v[0]);
       if (!n || *n == 0 || *n > kMaxThreads)
         return "--threads takes a number from 1 to " + std::to_string(kMaxThreads) + ", not " +
                Quoted(v[0]);
       o.threads = static_cast<unsigned>(*n);
       return std::nullopt;
     }},
    {"--shard", Takes::Value, "I/N", "I/N",
     "plays only part I (from 0) of N equal parts of the seeds, for the array jobs of a batch "
     "system; --merge adds the parts' --json up",
     [](SimulateOptions& o, Values v) {
       o.playOptions = true;
       return ParseShard(v[0], o);
     }},
    {"--chaos", Takes::Nothing, "", "",
     "the chaos player instead of the polite bot; a broken rule of the game fails its game",
     [](SimulateOptions& o, Values) -> std::optional<std::string> {
       o.policy.player = game::SimulatedPlayer::Chaos;
       o.playOptions = true;
       return std::nullopt;
     }},
    {"--reroll", Takes::Value, "on|off|P", "on, off or a chance",
     "whether the polite bot uses the re-roll window from level 4 on: always, never (the "
     "default) or with the chance P from 0 to 1",
     [](SimulateOptions& o, Values v) {
       o.playOptions = true;
       return ParseReRoll(v[0], o.policy);
     }},
    {"--energy", Takes::Value, "stars|ads", "stars or ads",
     "at an empty energy bar the polite bot pays stars when it has enough (stars, the "
     "default) or always watches the advertisement (ads)",
     [](SimulateOptions& o, Values v) -> std::optional<std::string> {
       if (v[0] != "stars" && v[0] != "ads")
         return "--energy takes stars (pay stars when there are enough) or ads (always watch "
                "the advertisement), not " +
                Quoted(v[0]);
       // Only two words get past the check above, so anything but stars means ads here.
       o.policy.payStars = v[0] == "stars";
       o.playOptions = true;
       return std::nullopt;
     }},
    {"--ads", Takes::Value, "fill|none|display|offline[,...]", "fill, none, display or offline",
     "what every game meets: ads as the service settings say (fill), no ad ever filling "
     "(none), every ad failing to display (display) or no network (offline); several, "
     "separated by commas, are each played on the same seeds and compared with the first",
     [](SimulateOptions& o, Values v) {
       o.playOptions = true;
       return ParseAdConditions(v[0], o.conditions);
     }},
    {"--levels", Takes::Value, "FILE", "the path of a levels file",
     "plays the levels of FILE ({\"levels\": [...]}, checked as the game checks its own) "
     "instead of the shipped levels.json",
     PlayPath<&SimulateOptions::levels>},
    {"--tuning", Takes::Value, "FILE", "the path of a tuning file",
     "plays the tuning and economy of FILE (prices, offers, refills) instead of the shipped "
     "tuning.json",
     PlayPath<&SimulateOptions::tuning>},
    {"--assets", Takes::Value, "DIR", "a folder",
     "the folder of levels.json and tuning.json (default: found beside the program)",
     PlayPath<&SimulateOptions::assets>},
    {"--json", Takes::Nothing, "", "",
     "prints the summary (or comparison) as JSON instead of the table: a summary is what "
     "--merge and --compare read",
     Flag<&SimulateOptions::json>},
    {"--report", Takes::Value, "FILE.html", "the path of the HTML page to write",
     "also writes one self-contained page: charts of the run, or the comparison with every "
     "interval drawn",
     Path<&SimulateOptions::report>},
    {"--merge", Takes::Values, "A.json B.json", "the JSON files of tavlon simulate --json",
     "adds up the --json summaries of parts of one run (shards) into what one run of all "
     "their seeds prints; plays no games",
     [](SimulateOptions& o, Values v) -> std::optional<std::string> {
       o.merge = Files(v);
       return std::nullopt;
     }},
    {"--compare", Takes::Values, "A.json B.json", "two or more files",
     "sets designs side by side, the first the baseline: --json summaries as they are, or "
     "tuning files played on the same seeds; each difference with its 95% interval",
     [](SimulateOptions& o, Values v) -> std::optional<std::string> {
       o.compare = Files(v);
       if (o.compare.size() < 2)
         return "--compare needs two or more files after it: summaries of tavlon simulate "
                "--json, or tuning files to play on the same seeds";
       return std::nullopt;
     }},
};

// Tells an option that was typed from one left at its default. The stored values cannot: --runs
// 100 leaves the same count as no --runs at all.
bool Given(const std::vector<std::string_view>& given, std::string_view name) {
  return std::find(given.begin(), given.end(), name) != given.end();
}

} // namespace

// The span points into a table that lives as long as the program, so callers may keep it.
std::span<const Option<SimulateOptions>> SimulateOptionTable() {
  return kSimulateOptions;
}

// Reads the options through the table first, then checks the combinations and returns the first
// problem found. On success `conditions` holds at least one entry and policy.ads equals its first.
std::variant<SimulateOptions, SimulateOptionsError>
ParseSimulateOptions(const std::vector<std::string_view>& args) {
  SimulateOptions o;
  std::vector<std::string_view> given;
  if (auto problem = ParseOptions(SimulateOptionTable(), args, o, &given))
    return SimulateOptionsError{*problem};
  if (Given(given, "--seeds") && (Given(given, "--runs") || Given(given, "--first-seed")))
    return SimulateOptionsError{
        "--seeds names the seeds itself; leave out --runs and --first-seed"};
  // The last seed is first + count - 1, which could overflow, so the comparison is turned round to
  // subtract instead. Starting at the largest seed, one game passes and two are refused. This also
  // covers --first-seed with the default count of 100.
  if (o.seeds.count > 0 && o.seeds.first > UINT64_MAX - (o.seeds.count - 1))
    return SimulateOptionsError{"the seeds run past the largest seed, 18446744073709551615"};
  if ((Given(given, "--reroll") || Given(given, "--energy")) &&
      o.policy.player == game::SimulatedPlayer::Chaos)
    return SimulateOptionsError{
        "--reroll and --energy choose how the polite bot plays; the chaos player plays its own "
        "way"};
  if (!o.merge.empty() && o.playOptions)
    return SimulateOptionsError{"--merge adds up finished simulations; it plays no games, so it "
                                "takes only --json and --report"};
  if (!o.merge.empty() && !o.compare.empty())
    return SimulateOptionsError{
        "--merge and --compare go one at a time: merge the parts of each run first, then "
        "compare the merged files"};
  // Without --ads the list is empty, and calling front() on it below would be undefined.
  if (o.conditions.empty())
    o.conditions.push_back(game::AdCondition::Fill);
  o.policy.ads = o.conditions.front();
  const bool severalConditions = o.conditions.size() > 1;
  if (severalConditions && !o.compare.empty())
    return SimulateOptionsError{
        "--compare plays its tunings under one ad condition; give --ads one of them"};
  // Tests the count rather than whether --shard was given, so 0/1, which is the whole run, may
  // still be compared.
  if ((severalConditions || !o.compare.empty()) && o.shardCount > 1)
    return SimulateOptionsError{
        "a compared run is played whole; for a shard, play each design with --shard and "
        "--json, --merge each one's parts, then --compare the merged files"};
  if (!o.compare.empty() && o.tuning)
    return SimulateOptionsError{"--compare names the tunings itself; leave out --tuning"};
  return o;
}

// The option list comes from the table, so a new row shows up here by itself. The exit statuses
// are written by hand and must be kept in step with the constants in app/simulate_command.hpp.
std::string SimulateHelp() {
  return std::string(kSimulateUsage) + "\n" +
         Paragraph("The balance simulator: the real game played headless by the polite bot (or "
                   "the chaos player) over a range of seeds on every core, and a table per "
                   "level: the win rate within the first ten energy cells, rolls, refills, "
                   "restarts, ads watched, stars spent and bought, coins earned and seconds to "
                   "win. A progress bar shows while the error stream is a terminal.") +
         "\n" + OptionsHelp(SimulateOptionTable()) + "\n" +
         EnvironmentHelp(EnvironmentReadBy(Reader::Simulate)) + "\n" +
         Paragraph("exit status: 0 every game went well; 1 content or a file that cannot be "
                   "used; 2 a bad command line; 3 a game got stuck or broke a rule; 4 --report "
                   "names a FIFO, a device or a folder.");
}

} // namespace app

/*
 * Turns the game's command line into an AppOptions, or into an OptionsError whose message can be
 * shown as it is. Each row of one table pairs an option's name and help with a function that
 * writes its value into the struct. ParseAppOptions hands the arguments and that table to
 * ParseOptions, then checks the rules that involve two options. The help is built from the same
 * rows through GameOptions.
 */
#include "app/app_options.hpp"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "app/command_line.hpp"
#include "app/safe_area_option.hpp"
#include "engine/log/log.hpp"

namespace app {

const char* const kUsage =
    "usage: tavlon [options]                    the game in its window\n"
    "       tavlon --headless --autoplay [options]   the bot plays it, a transcript\n"
    "       tavlon simulate | events | icons ...  | --screenshot ... | --record-audio ...\n"
    "(tavlon --help: every command, option and environment variable)\n";

namespace {

using Values = std::span<const std::string_view>;

// Row order is the order of the help. Names must be unique, because ParseOptions keeps the last
// row that matches. No row has an empty name, so a bare word such as "foo" is reported as an
// unknown argument.
const Option<AppOptions> kGameOptions[] = {
    {"--headless", Takes::Nothing, "", "",
     "plays without a window; needs --autoplay, since nobody else can play there",
     Flag<&AppOptions::headless>},
    {"--autoplay", Takes::Nothing, "", "",
     "the polite bot plays the whole game in simulated time and prints each event as a "
     "transcript line; exit 3 when it finds nothing to do",
     Flag<&AppOptions::autoplay>},
    {"--chaos", Takes::Nothing, "", "",
     "with --autoplay: the chaos player (careless taps, leaving levels, a moody ad network), "
     "the game's rules checked every frame; exit 5 names the first broken rule",
     Flag<&AppOptions::chaos>},
    {"--seed", Takes::Value, "N", "a whole number",
     "the seed of the game and its bot (default 1): the same seed plays the same game",
     [](AppOptions& o, Values v) -> std::optional<std::string> {
       // from_chars stops at the first character that is not a digit and still reports success:
       // "12abc" gives 12 with `end` at the "a". Comparing `end` with the end of the text rejects
       // that. "-1" and numbers too large for 64 bits fail through `ec`.
       const auto [end, ec] = std::from_chars(v[0].data(), v[0].data() + v[0].size(), o.seed);
       if (ec != std::errc() || end != v[0].data() + v[0].size())
         return "--seed takes a whole number from 0 to 18446744073709551615, not " +
                engine::QuotedForLog(v[0], 80);
       return std::nullopt;
     }},
    {"--prefs", Takes::Value, "PATH", "the path of a preference file",
     "the preference file (progress and settings), its event log events.jsonl beside it "
     "(default: the data folder's; a headless run without it plays on a fresh temporary one)",
     Path<&AppOptions::prefs>},
    {"--json", Takes::Nothing, "", "",
     "with --autoplay: the transcript as JSON lines, the last one the wallet",
     Flag<&AppOptions::json>},
    {"--assets", Takes::Value, "DIR", "a folder",
     "the folder of levels.json and tuning.json (default: found beside the program, or in "
     "its installed layout)",
     Path<&AppOptions::assets>},
    {"--verbose", Takes::Nothing, "", "", "the engine's log on stderr as it is written",
     Flag<&AppOptions::verbose>},
    {"--safe-area", Takes::Value, "LEFT,TOP,RIGHT,BOTTOM", "LEFT,TOP,RIGHT,BOTTOM in pixels",
     "simulates a notch and rounded corners: insets in pixels the interface keeps clear of",
     [](AppOptions& o, Values v) -> std::optional<std::string> {
       auto insets = ParseSafeArea(v[0]);
       if (auto* error = std::get_if<SafeAreaError>(&insets))
         return error->message;
       // Reached only when the variant holds no error, so this get does not throw.
       o.safeArea = std::get<engine::ScreenInsets>(insets);
       return std::nullopt;
     }},
    {"--save-receipts", Takes::Value, "FILE", "the path of a file to append to",
     "appends a line to FILE before and after each save of the preference file (the crash "
     "test reads them)",
     Path<&AppOptions::saveReceipts>},
};

} // namespace

std::span<const Option<AppOptions>> GameOptions() {
  return kGameOptions;
}

std::variant<AppOptions, OptionsError> ParseAppOptions(int argc, const char* const* argv) {
  AppOptions options;
  // The min keeps the range valid when argc is 0: it then starts and ends at argv instead of
  // starting past its end. The views point into argv and copy nothing.
  const std::vector<std::string_view> args(argv + std::min(argc, 1), argv + argc);
  // Options are applied as they are met, so a repeated one overwrites the earlier: "--seed 3
  // --seed 5" leaves 5. On a problem the half-filled struct is dropped and just the message is
  // returned.
  if (auto problem = ParseOptions(GameOptions(), args, options))
    return OptionsError{*problem};
  // Checked after the whole line is read, so "--chaos --autoplay" and "--autoplay --chaos" are
  // equally accepted.
  if (options.chaos && !options.autoplay)
    return OptionsError{"--chaos needs --autoplay: the chaos player is a kind of autoplay"};
  if (options.headless && !options.autoplay)
    return OptionsError{"--headless needs --autoplay: without a window nobody else can play"};
  return options;
}

} // namespace app

/*
 * Turns a command line into one captured frame. Parsing runs a shared option table over the
 * arguments to fill a ScreenshotOptions, and the same table produces the help text. The run step
 * then builds an engine from those options, readies its preferences, content and scenes, and
 * either loads one scene or lets the bot play before the renderer draws. The order matters:
 * PrepareCapture must succeed before a scene is loaded or PlayUntil is called. The table, the
 * config and the preparation take no account of which command asked, so another CaptureCommand can
 * reuse them.
 */
#include "app/screenshot_command.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <ostream>
#include <string_view>

#include "app/command_line.hpp"
#include "app/environment_read.hpp"
#include "app/headless_run.hpp"
#include "app/run_files.hpp"
#include "app/safe_area_option.hpp"
#include "app/windowed_game.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/data/regular_file.hpp"
#include "engine/log/log.hpp"
#include "engine/prefs/file_preference_store.hpp"
#include "engine/prefs/preference_store.hpp"

#include "game/autoplay/autoplay_session.hpp"
#include "game/preference_keys.hpp"
#include "game/scenes/scene_registry.hpp"

#ifdef TAVLON_HAS_WINDOW
#include "platform/glfw/offscreen_renderer.hpp"
#endif

namespace app {

namespace {

// This limit and the next are also written out as numbers in the option help and error texts
// below, so a change here needs the same change there.
constexpr int kLargestSide = 8192;
constexpr double kLongestWait = 3600.0;

// Succeeds only when the whole text is the number: "12px" stops at 'p' and fails, though `out`
// already holds 12 by then. Empty text, a leading space or '+', and a value too large for T fail
// as well.
template <class T> bool ParseNumber(std::string_view text, T& out) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

std::string Quoted(std::string_view text) {
  return engine::QuotedForLog(text, 80);
}

// Accepts whatever strtod does, provided it uses up the text. The copy also supplies the
// terminating NUL that strtod needs and a string_view does not promise.
bool ParseSeconds(std::string_view text, double& out) {
  // from_chars for double is missing from some standard libraries this builds with.
  std::string copy(text);
  char* end = nullptr;
  out = std::strtod(copy.c_str(), &end);
  // For empty text strtod leaves `end` at the start, which is also the end, so emptiness is tested
  // on its own. isfinite turns away "inf", "nan" and overflows such as "1e999".
  return !copy.empty() && end == copy.c_str() + copy.size() && std::isfinite(out);
}

// Splits at the first lowercase 'x': "540x960" gives 540 and 960, while "540x960x2" fails because
// "960x2" is not wholly a number. Zero and negative sides pass here; the --size option checks the
// range.
bool ParseSize(std::string_view text, int& width, int& height) {
  const size_t x = text.find('x');
  return x != std::string_view::npos && ParseNumber(text.substr(0, x), width) &&
         ParseNumber(text.substr(x + 1), height);
}

} // namespace

void PlayUntil(engine::Engine& engine, const ScreenshotOptions& o, std::ostream& out) {
  game::AutoplayOptions autoplay;
  autoplay.seed = o.seed;
  // The autoplay pauses once this much game time has passed, which leaves the engine on the screen
  // to be pictured.
  autoplay.pauseAtSeconds = o.afterSeconds;
  autoplay.chaos = o.bot == ScreenshotOptions::Bot::Chaos;
  // Only NoHelp changes the policy; the other bots keep the defaults of AutoplayOptions, and Chaos
  // is chosen by the flag above.
  if (o.bot == ScreenshotOptions::Bot::NoHelp) {
    autoplay.policy.payStarsWhenPossible = false;
    autoplay.policy.skipGameOverByAd = false;
    autoplay.policy.skipRestartByAd = false;
  }
  game::RunAutoplay(engine, autoplay, [&out](const game::TranscriptEvent& event) {
    out << game::FormatReadable(event) << '\n';
  });
}

// Looks at every argument after the program name, whatever its position, and does no other
// checking; malformed command lines are reported later by ParseScreenshotOptions.
bool IsScreenshotCommand(int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--screenshot")
      return true;
  }
  return false;
}

namespace {

using Values = std::span<const std::string_view>;

// What a capture takes besides the file it writes (the file's option is the command's own).
const Option<ScreenshotOptions> kCaptureOptions[] = {
    {"--after", Takes::Value, "SECONDS", "a number of seconds",
     "the simulated time to step (frames of 1/45 s) before the frame is drawn or the sound "
     "ends, 0 to 3600",
     [](ScreenshotOptions& o, Values v) -> std::optional<std::string> {
       // Both ends of the range are allowed. ParseSeconds has already refused NaN, which would
       // slip through these comparisons.
       if (!ParseSeconds(v[0], o.afterSeconds) || o.afterSeconds < 0.0 ||
           o.afterSeconds > kLongestWait)
         return "--after takes seconds from 0 to 3600, not " + Quoted(v[0]);
       return std::nullopt;
     }},
    {"--scene", Takes::Value, "NAME", "a scene name",
     "the scene to load: splash (the default), MainMenu, GamePlayLoading or GamePlay",
     [](ScreenshotOptions& o, Values v) -> std::optional<std::string> {
       // Any name is taken here, because the scenes are not known until the engine is prepared;
       // PrepareCapture checks it.
       o.scene = std::string(v[0]);
       return std::nullopt;
     }},
    {"--level", Takes::Value, "N", "a level number",
     "with --scene GamePlay: plays level N (1 is the first)",
     [](ScreenshotOptions& o, Values v) -> std::optional<std::string> {
       int level = 0;
       // Only the lower bound can be checked now. The upper one needs the loaded levels, so
       // PrepareCapture compares it with the level count.
       if (!ParseNumber(v[0], level) || level < 1)
         return "--level takes a level number from 1, not " + Quoted(v[0]);
       o.level = level;
       return std::nullopt;
     }},
    {"--size", Takes::Value, "WxH", "a size such as 540x960",
     "the screen's size in pixels, 1 to 8192 each (default 540x960)",
     [](ScreenshotOptions& o, Values v) -> std::optional<std::string> {
       if (!ParseSize(v[0], o.width, o.height) || o.width < 1 || o.height < 1 ||
           o.width > kLargestSide || o.height > kLargestSide)
         return "--size takes WIDTHxHEIGHT in pixels (1 to 8192 each), not " + Quoted(v[0]);
       return std::nullopt;
     }},
    {"--seed", Takes::Value, "N", "a whole number", "the seed of the game and its bot (default 1)",
     [](ScreenshotOptions& o, Values v) -> std::optional<std::string> {
       // The seed is an unsigned 64-bit number, so "-1" is refused, as is a value past that range.
       if (!ParseNumber(v[0], o.seed))
         return "--seed takes a whole number, not " + Quoted(v[0]);
       return std::nullopt;
     }},
    {"--assets", Takes::Value, "DIR", "a folder",
     "the folder of levels.json and tuning.json (default: found beside the program)",
     Path<&ScreenshotOptions::assets>},
    {"--prefs", Takes::Value, "PATH", "the path of a preference file",
     "plays on this preference file (default: a fresh one in memory)",
     Path<&ScreenshotOptions::prefs>},
    {"--bot", Takes::Value, "polite|no-help|chaos", "polite, no-help or chaos",
     "the bot plays the whole game from the start, as --headless --autoplay does with the "
     "same seed, and the capture is of SECONDS of its game time: polite; no-help, which buys "
     "no energy and so runs out of it; or chaos, the chaos player",
     [](ScreenshotOptions& o, Values v) -> std::optional<std::string> {
       if (v[0] == "polite")
         o.bot = ScreenshotOptions::Bot::Polite;
       else if (v[0] == "no-help")
         o.bot = ScreenshotOptions::Bot::NoHelp;
       else if (v[0] == "chaos")
         o.bot = ScreenshotOptions::Bot::Chaos;
       else
         return "--bot takes polite, no-help or chaos, not " + Quoted(v[0]);
       return std::nullopt;
     }},
    {"--safe-area", Takes::Value, "L,T,R,B", "LEFT,TOP,RIGHT,BOTTOM in pixels",
     "simulates a notch and rounded corners: insets in pixels of the picture",
     [](ScreenshotOptions& o, Values v) -> std::optional<std::string> {
       // Only the form of the insets is judged here. Whether they fit the picture waits until all
       // options are read, since --size may come after --safe-area.
       auto insets = ParseSafeArea(v[0]);
       if (auto* error = std::get_if<SafeAreaError>(&insets))
         return error->message;
       o.safeArea = std::get<engine::ScreenInsets>(insets);
       return std::nullopt;
     }},
};

} // namespace

// Puts the command's own file option first, then the shared ones. Parsing and help both build
// their table here, so an option added to kCaptureOptions shows up in both.
std::vector<Option<ScreenshotOptions>> CaptureOptions(const CaptureCommand& command) {
  std::vector<Option<ScreenshotOptions>> table = {{command.flag, Takes::Value, command.file,
                                                   command.needs, command.help,
                                                   Path<&ScreenshotOptions::file>}};
  table.insert(table.end(), std::begin(kCaptureOptions), std::end(kCaptureOptions));
  return table;
}

// Works in two passes: ParseOptions checks each argument by itself, then the checks below cover
// what depends on several options or on one being absent.
std::variant<ScreenshotOptions, OptionsError>
ParseScreenshotOptions(int argc, const char* const* argv, const CaptureCommand& command) {
  ScreenshotOptions o;
  // With argc 0 the min keeps the start at argv + 0, which gives an empty list instead of a range
  // that begins past its end.
  const std::vector<std::string_view> args(argv + std::min(argc, 1), argv + argc);
  // Collects the names of the options that were given. The fields alone cannot tell: afterSeconds
  // is 0 both by default and after "--after 0".
  std::vector<std::string_view> given;
  const std::vector<Option<ScreenshotOptions>> table = CaptureOptions(command);
  if (auto problem =
          ParseOptions(std::span<const Option<ScreenshotOptions>>(table), args, o, &given)) {
    // Depends on the wording of ParseOptions: if that message stops starting with these words, the
    // command's flag is no longer added to it.
    if (problem->starts_with("unknown argument"))
      *problem += " for " + std::string(command.flag);
    return OptionsError{*problem};
  }
  const auto has = [&given](std::string_view name) {
    return std::find(given.begin(), given.end(), name) != given.end();
  };
  const std::string flag(command.flag);
  if (!has(command.flag))
    return OptionsError{flag + " needs the path of the " + std::string(command.fileKind) +
                        " file to write"};
  if (!has("--after"))
    return OptionsError{flag + " needs --after SECONDS (the simulated time to wait)"};
  // The scene has a default, so its presence is looked up by name, and even "--scene splash" is
  // refused with --bot. The level is an optional and shows by itself whether it was given.
  if (o.bot != ScreenshotOptions::Bot::None && (has("--scene") || o.level))
    return OptionsError{"--bot plays from the start: it takes no --scene or --level"};
  if (auto error = CheckSafeAreaFits(o.safeArea, o.width, o.height))
    return OptionsError{error->message};
  return o;
}

std::string CaptureHelp(const CaptureCommand& command) {
  const std::vector<Option<ScreenshotOptions>> table = CaptureOptions(command);
  return "usage: tavlon " + std::string(command.flag) + " " + std::string(command.file) +
         " --after SECONDS [options]\n\n" + Paragraph(command.about) + "\n" +
         OptionsHelp(std::span<const Option<ScreenshotOptions>>(table)) + "\n" +
         EnvironmentHelp(EnvironmentReadBy(Reader::Capture)) + "\n" +
         Paragraph("exit status: 0 the file was written; 1 it could not be; 2 a bad command "
                   "line, or a scene or level the game does not have; 4 the file or --prefs "
                   "names something that is not ours.");
}

engine::EngineConfig CaptureConfig(const ScreenshotOptions& o) {
  engine::EngineConfig config;
  config.seed = o.seed;
  config.screenWidth = o.width;
  config.screenHeight = o.height;
  config.safeAreaInsets = o.safeArea;
  config.networkSwitch = game::kNetworkVariable.name;
  return config;
}

// The steps depend on each other: the preference store goes in first so that the starting level is
// written to it, and the game is prepared before the scene name and level number are checked
// against it.
int PrepareCapture(engine::Engine& engine, const ScreenshotOptions& o, std::ostream& err) {
  if (o.prefs) {
    auto store =
        std::make_unique<engine::FilePreferenceStore>(*o.prefs, engine.log, GamePreferenceFile());
    // On a problem the function returns before the store is handed over, so the engine keeps the
    // one it had.
    if (const auto& problem = store->OpenProblem()) {
      err << "tavlon: " << problem->message << "; " << PreferenceAdvice(problem->kind) << '\n';
      return kPreferenceFileExitCode;
    }
    engine.SetPreferenceStore(std::move(store));
  }
  PreparedGame game;
  if (!PrepareWindowedGame(engine, o.assets, true, err, game))
    return 1;
  if (!engine.scenes.Has(o.scene)) {
    err << "tavlon: --scene: there is no scene named " << Quoted(o.scene)
        << " (splash, MainMenu, GamePlayLoading, GamePlay)\n";
    return 2;
  }
  // The level is stored whatever the scene is. Parsing has already ensured it is at least 1.
  if (o.level) {
    if (*o.level > game.levelCount) {
      err << "tavlon: --level: the game has levels 1 to " << game.levelCount << ", not " << *o.level
          << '\n';
      return 2;
    }
    // The stored level counts from 0, so --level 1 writes 0. With --prefs this goes into the store
    // opened on that file.
    engine.prefs().SetInt(game::prefkey::kStartingLevel, *o.level - 1);
  }
  return 0;
}

int RunScreenshotCommand(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  // Help is looked for before parsing, so it works without --after or a file path, which parsing
  // would demand.
  if (AsksForHelp(std::vector<std::string_view>(argv + std::min(argc, 1), argv + argc))) {
    out << CaptureHelp(kScreenshotCommand);
    return 0;
  }
  auto parsed = ParseScreenshotOptions(argc, argv);
  if (auto* error = std::get_if<OptionsError>(&parsed)) {
    err << "tavlon: " << error->message << '\n'
        << "usage: tavlon --screenshot FILE --after SECONDS [options]   (--help: every option)\n";
    return 2;
  }
  // Refers into `parsed`, which therefore has to stay alive and unchanged until the function ends.
  const ScreenshotOptions& o = std::get<ScreenshotOptions>(parsed);
#ifndef TAVLON_HAS_WINDOW
  (void)o;
  (void)out;
  err << "tavlon: this build has no renderer, so it cannot take screenshots\n";
  return 1;
#else
  // The picture goes only to a regular file: a FIFO or device there is refused before any work.
  if (const std::string kind = engine::NotARegularFile(o.file); !kind.empty()) {
    err << "tavlon: --screenshot " << engine::QuotedForLog(o.file.string(), 4096) << " is " << kind
        << ", not a regular file; it is left as it is\n";
    return kPreferenceFileExitCode;
  }
  engine::Engine engine(CaptureConfig(o));
  if (const int problem = PrepareCapture(engine, o, err); problem != 0)
    return problem;
  platform::glfw::ScreenshotRequest request;
  request.file = o.file;
  request.afterSeconds = o.afterSeconds;
  if (o.bot != ScreenshotOptions::Bot::None) {
    // Keeps log lines off stderr while the bot plays; a capture of a single scene leaves the echo
    // as it was.
    engine.log.SetEchoToStderr(false);
    PlayUntil(engine, o, out);
    // The bot has already played the time, so the renderer must not step it again: with --after 90
    // the game stops at 90 s and is drawn there, not at 180 s.
    request.afterSeconds = 0.0;
  } else {
    engine.LoadSceneNow(o.scene);
  }
  request.width = o.width;
  request.height = o.height;
  std::string error;
  if (!platform::glfw::CaptureScreenshot(engine, request, {}, error)) {
    err << "tavlon: " << error << '\n';
    return 1;
  }
  // Reports the time from the options, not from the request, which is 0 after a bot's game.
  out << "tavlon: wrote " << engine::QuotedForLog(o.file.string(), 4096) << " (" << o.width << "x"
      << o.height << ", "
      << (o.bot == ScreenshotOptions::Bot::None ? "scene " + o.scene : std::string("played"))
      << ", " << o.afterSeconds << " s)\n";
  return 0;
#endif
}

} // namespace app

#pragma once
// `tavlon --screenshot FILE --after SECONDS [--scene NAME] [--level N] [--size WxH] [--seed N]
//         [--assets DIR] [--prefs PATH] [--safe-area LEFT,TOP,RIGHT,BOTTOM]
//         [--bot polite|no-help|chaos]`
// renders one frame of a scene off-screen and writes it as a PNG: the scene (default "splash")
// is loaded, stepped in simulated time (frames of 1/45 s) until SECONDS have passed, and the
// next frame is drawn at WxH pixels (default 540x960). --level N plays level N (1 = the first)
// when the scene is "GamePlay". The preference store is a fresh one in memory unless --prefs
// names a file. No window is shown: EGL without a display where Mesa has it, else a hidden
// window on the display there is.
// --bot plays the whole game from "splash" as the headless autoplay does (same seed, same
// transcript times, printed as it plays) and draws the frame at SECONDS of its game time: the way
// to picture a screen that only play reaches (a level won, a game over, the ending). "no-help" pays
// no stars and watches no advertisement for more energy, so it runs out of energy; "chaos" is the
// chaos player, which opens every screen sooner or later.
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/app_options.hpp"

namespace engine {
class Engine;
struct EngineConfig;
} // namespace engine

namespace app {

struct ScreenshotOptions {
  std::filesystem::path file;
  double afterSeconds = 0.0;
  std::string scene = "splash";
  std::optional<int> level;
  int width = 540;
  int height = 960;
  std::uint64_t seed = 1;
  std::optional<std::filesystem::path> assets; // none: found by FindAssetFolder
  std::optional<std::filesystem::path> prefs;
  enum class Bot { None, Polite, NoHelp, Chaos } bot = Bot::None;
  engine::ScreenInsets safeArea; // simulated, in pixels of the picture
};

// Whether the command line asks for a screenshot (it holds "--screenshot").
bool IsScreenshotCommand(int argc, const char* const* argv);

// A command that plays like a screenshot and writes one file: its flag and what the file is.
struct CaptureCommand {
  std::string_view flag;     // "--screenshot"
  std::string_view fileKind; // "PNG"
  std::string_view file;     // "FILE": how the help names the file
  std::string_view needs;    // what a missing file is called
  std::string_view help;     // what the flag does
  std::string_view about;    // the command, for its help
};
inline constexpr CaptureCommand kScreenshotCommand{
    "--screenshot",
    "PNG",
    "FILE",
    "the path of the PNG file to write",
    "writes the frame drawn after SECONDS as a PNG",
    "Draws one frame of a scene off-screen, without a display: the scene is stepped SECONDS "
    "of simulated time first; with --bot, the frame is of the bot's game at SECONDS."};

template <typename Options> struct Option;
// The command's options: its file's, then those every capture takes.
std::vector<Option<ScreenshotOptions>> CaptureOptions(const CaptureCommand& command);
// Its --help.
std::string CaptureHelp(const CaptureCommand& command);

// The options after the program name; an unknown, missing or malformed value is an error that
// names the argument.
std::variant<ScreenshotOptions, OptionsError>
ParseScreenshotOptions(int argc, const char* const* argv,
                       const CaptureCommand& command = kScreenshotCommand);

// The engine a capture runs on: the seed, the screen's size and its safe area asked for.
engine::EngineConfig CaptureConfig(const ScreenshotOptions& options);

// Readies `engine` for a capture as the options ask: the preference file of --prefs, the game's
// content and scenes, the scene and level. 0 when it is ready, else the exit code, with the
// reason on `err` (2 for a scene or level the game does not have).
int PrepareCapture(engine::Engine& engine, const ScreenshotOptions& options, std::ostream& err);

// The bot of --bot plays from "splash" until SECONDS of its game time; its transcript up to
// there goes to `out`. The game's scenes must be registered.
void PlayUntil(engine::Engine& engine, const ScreenshotOptions& options, std::ostream& out);

// Parses and runs; 0 when the file was written, 1 when it could not be, 2 for a bad command line.
int RunScreenshotCommand(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

} // namespace app

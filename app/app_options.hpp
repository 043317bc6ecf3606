#pragma once
// The command line of `tavlon`:
//
//   tavlon                                   the game window (a build without one plays
//                                            headless with the autoplay bot instead)
//   tavlon --headless --autoplay [--seed N] [--prefs PATH] [--json] [--assets DIR] [--verbose]
//                                            the whole game played by the bot, as a transcript
//   tavlon --headless --autoplay --chaos --seed N   the chaos player, its rules checked every
//                                            frame; exit code 5 names the first broken rule
//   tavlon events [--file F]                 a summary of the analytics event log
//   tavlon icons DIR                         the browser game's icons (icons_command.hpp)
//   tavlon simulate ...                      the balance simulator (simulate_command.hpp)
//   tavlon --screenshot FILE --after SECONDS ...  one frame as a PNG (screenshot_command.hpp)
//   tavlon --record-audio FILE.wav --after SECONDS ...  the game's sound (record_audio_command.hpp)
//   --safe-area LEFT,TOP,RIGHT,BOTTOM        (any of them) simulates a notch and rounded
//                                            corners: insets in pixels (safe_area_option.hpp)
//   --save-receipts FILE                     (the game) a line in FILE before and after each
//                                            save, for the crash test (run_files.hpp)
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <variant>

#include "engine/ui/safe_area.hpp"

namespace app {

struct AppOptions {
  bool headless = false;
  bool autoplay = false;
  bool chaos = false;   // the chaos player instead of the polite bot
  bool json = false;    // the transcript as JSON lines
  bool verbose = false; // the engine's log on stderr as it is written
  std::uint64_t seed = 1;
  std::optional<std::filesystem::path> prefs;        // none: a fresh temporary preference store
  std::optional<std::filesystem::path> assets;       // none: found by FindAssetFolder
  std::optional<engine::ScreenInsets> safeArea;      // --safe-area: simulated insets, in pixels
  std::optional<std::filesystem::path> saveReceipts; // --save-receipts: the crash test's
};

struct OptionsError {
  std::string message;
};

// The game's options, as its command line reads them and its help lists them.
template <typename Options> struct Option;
std::span<const Option<AppOptions>> GameOptions();

// The options after the program name; an unknown or malformed argument is an error that
// names it.
std::variant<AppOptions, OptionsError> ParseAppOptions(int argc, const char* const* argv);

extern const char* const kUsage;

} // namespace app

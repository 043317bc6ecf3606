#pragma once
// `tavlon simulate`: the balance simulator. The real game, headless, played over a range of
// seeds on many threads at once (one engine per thread), then a table per level:
//
//   tavlon simulate [--runs N [--first-seed S] | --seeds A-B] [--threads N] [--shard I/N]
//                   [--chaos] [--reroll on|off|P] [--energy stars|ads]
//                   [--ads fill|none|display|offline[,...]] [--levels FILE] [--tuning FILE]
//                   [--assets DIR] [--json] [--report FILE.html]
//   tavlon simulate --merge A.json B.json ... [--json] [--report FILE.html]
//   tavlon simulate --compare A.json B.json ... [play options] [--json] [--report FILE.html]
//
// --shard I/N plays part I (0-based) of N equal parts of the seeds, for the array jobs of a
// batch system; --merge adds such parts' --json outputs up into what one run prints.
// --compare sets summaries side by side, or plays tunings on the same seeds and does so;
// --ads with several conditions plays each on the same seeds and compares them.
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/progress_bar.hpp"
#include "app/simulate_options.hpp"

namespace app {

inline constexpr int kSimulationFailedExitCode =
    3;                                           // a game stuck, or the chaos player broke a rule
inline constexpr int kOutputRefusedExitCode = 4; // --report names a FIFO, a device, a folder

// Returns the exit code: 0 when every game went well, 1 for content or files that cannot be
// used, 2 for a bad command line, kSimulationFailedExitCode when a game failed. With a
// terminal, a progress bar of the games played is drawn on `err` while they play.
int RunSimulateCommand(const std::vector<std::string_view>& args, std::ostream& out,
                       std::ostream& err);
int RunSimulateCommand(const std::vector<std::string_view>& args, std::ostream& out,
                       std::ostream& err, const ProgressTerminal& terminal);
// argc and argv as main() got them, with argv[1] == "simulate"; the bar is drawn when the
// standard error is a terminal.
int RunSimulateCommand(int argc, char** argv);

} // namespace app

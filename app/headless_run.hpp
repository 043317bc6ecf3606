#pragma once
#include <iosfwd>

#include "app/app_options.hpp"
#include "engine/prefs/file_preference_store.hpp"

namespace app {

// `tavlon --headless --autoplay`: the transcript goes to `out`, problems to `err`. Returns 0
// when the main menu followed the last level (with --chaos: when the run ended without breaking
// a rule), 1 for content, settings or files that cannot be used, or one of these:
inline constexpr int kStuckExitCode = 3;           // the bot found nothing to do
inline constexpr int kPreferenceFileExitCode = 4;  // a file the run keeps cannot be: the
                                                   // preference file (another copy holds it, its
                                                   // folder is read-only, it is not the game's,
                                                   // ...), the event log (not the game's, a
                                                   // FIFO, ...), or the progress was not saved
inline constexpr int kChaosRuleBrokenExitCode = 5; // --chaos: a rule of the game was broken
int RunHeadlessAutoplay(const AppOptions& options, std::ostream& out, std::ostream& err);

// What a player can do about a preference file the game cannot keep, for the end of its line.
const char* PreferenceAdvice(engine::PreferenceFileProblem::Kind kind);

} // namespace app

#pragma once
#include <iosfwd>

#include "app/app_options.hpp"
#include "engine/prefs/file_preference_store.hpp"

namespace app {

// `tavlon --headless --autoplay`: the transcript goes to `out`, problems to `err`. Returns 0
// when the main menu followed the last level, 1 for content, settings or files that cannot be
// used, 3 for a run that got stuck, 4 when the preference file cannot be kept (another copy of
// the game holds it, its folder cannot be written, ...) or the progress could not be saved.
int RunHeadlessAutoplay(const AppOptions& options, std::ostream& out, std::ostream& err);

inline constexpr int kPreferenceFileExitCode = 4;

// What a player can do about a preference file the game cannot keep, for the end of its line.
const char* PreferenceAdvice(engine::PreferenceFileProblem::Kind kind);

} // namespace app

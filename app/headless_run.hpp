#pragma once
#include <iosfwd>

#include "app/app_options.hpp"

namespace app {

// `tavlon --headless --autoplay`: the transcript goes to `out`, problems to `err`. Returns 0
// when the main menu followed the last level, 1 for content, settings or files that cannot be
// used, 3 for a run that got stuck.
int RunHeadlessAutoplay(const AppOptions& options, std::ostream& out, std::ostream& err);

} // namespace app

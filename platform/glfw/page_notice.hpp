#pragma once
// What the browser page shows when the game cannot start on the saved data it found: a
// sentence for the player and a choice to start afresh that sets the old data aside
// (web/saved_data.js draws it). Nothing happens in builds for other platforms.
#include <string>

namespace platform::glfw {

// `sentence` says why in the player's words; `path` is the file (or whatever stands in its
// place) that "Start afresh" sets aside.
void OfferFreshStart(const std::string& sentence, const std::string& path);

} // namespace platform::glfw

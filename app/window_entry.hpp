#pragma once
// The windowed game, for builds with a window (TAVLON_HAS_WINDOW): opens the window and runs
// the game in it until the player closes it, honouring the options that apply (--autoplay
// lets the bot play in the window, --seed, --prefs, --assets). Returns the exit code.
// Implemented by the window platform (platform/glfw).
#include "app/app_options.hpp"

namespace app {

int RunWindowed(const AppOptions& options);

} // namespace app

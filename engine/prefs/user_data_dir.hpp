#pragma once
#include <filesystem>

namespace engine {

// Where the game keeps the player's files: $XDG_DATA_HOME/tavlon, else ~/.local/share/tavlon;
// in the browser the fixed "/tavlon" (the web shell decides what backs that folder).
std::filesystem::path DefaultUserDataDir();

} // namespace engine

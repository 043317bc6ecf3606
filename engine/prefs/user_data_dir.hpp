#pragma once
#include <filesystem>
#include <string_view>

#include "engine/core/environment_variable.hpp"

namespace engine {

// The folders' variables (an absolute path each; a relative one is ignored).
inline constexpr EnvironmentVariable kDataHomeVariable{
    "XDG_DATA_HOME", "DIR",
    "the folder of the player's files: progress, events, settings "
    "(default ~/.local/share), each app in a folder of its own"};
inline constexpr EnvironmentVariable kCacheHomeVariable{
    "XDG_CACHE_HOME", "DIR",
    "the folder of files made again when lost: the window's baked "
    "glyphs (default ~/.cache)"};
inline constexpr EnvironmentVariable kHomeVariable{
    "HOME", "DIR", "the home folder, where the defaults under ~ are"};

// Where an app keeps the player's files, in a folder named `app` (the app's own name, handed in
// by the app): $XDG_DATA_HOME/<app>, else ~/.local/share/<app>; in the browser the fixed
// "/<app>" (the web shell decides what backs that folder).
std::filesystem::path DefaultUserDataDir(std::string_view app);

// Where an app keeps files it can make again (baked glyphs): $XDG_CACHE_HOME/<app>, else
// ~/.cache/<app>; empty in the browser, which keeps no cache.
std::filesystem::path DefaultUserCacheDir(std::string_view app);

// Tells the platform that a file of the player's changed. In the browser the folder lives in
// the page's memory and the web shell copies it to the browser's saved site data (IndexedDB)
// after each change, so progress survives a reload; on a desktop the file is on disk already
// and this does nothing.
void UserDataChanged();

} // namespace engine

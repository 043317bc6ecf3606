#pragma once
#include <filesystem>

namespace engine {

// Where the game keeps the player's files: $XDG_DATA_HOME/tavlon, else ~/.local/share/tavlon;
// in the browser the fixed "/tavlon" (the web shell decides what backs that folder).
std::filesystem::path DefaultUserDataDir();

// Where the game keeps files it can make again (baked glyphs): $XDG_CACHE_HOME/tavlon, else
// ~/.cache/tavlon; empty in the browser, which keeps no cache.
std::filesystem::path DefaultUserCacheDir();

// Tells the platform that a file of the player's changed. In the browser the folder lives in
// the page's memory and the web shell copies it to the browser's saved site data (IndexedDB)
// after each change, so progress survives a reload; on a desktop the file is on disk already
// and this does nothing.
void UserDataChanged();

} // namespace engine

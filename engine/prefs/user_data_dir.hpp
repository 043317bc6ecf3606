#pragma once
#include <filesystem>
#include <string_view>

namespace engine {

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

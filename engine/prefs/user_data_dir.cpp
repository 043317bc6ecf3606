#include "engine/prefs/user_data_dir.hpp"

#include <cstdlib>

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#else
#include <pwd.h>
#include <unistd.h>
#endif

namespace engine {

#ifndef __EMSCRIPTEN__
namespace {

// An environment value that names an absolute folder; relative ones are ignored, as the XDG
// base directory rules ask.
const char* AbsoluteFolderFromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  return value && value[0] == '/' ? value : nullptr;
}

// $XDG_<kind>_HOME/tavlon, else ~/<below home>/tavlon; with no home at all the files stay next
// to where the game runs.
std::filesystem::path XdgFolder(const char* variable, const char* belowHome) {
  if (const char* base = AbsoluteFolderFromEnvironment(variable))
    return std::filesystem::path(base) / "tavlon";
  const char* home = AbsoluteFolderFromEnvironment("HOME");
  if (!home) {
    const passwd* user = ::getpwuid(::getuid());
    home = user && user->pw_dir && user->pw_dir[0] == '/' ? user->pw_dir : nullptr;
  }
  if (!home) {
    std::error_code ec;
    return std::filesystem::current_path(ec) / ".tavlon";
  }
  return std::filesystem::path(home) / belowHome / "tavlon";
}

} // namespace
#endif

std::filesystem::path DefaultUserDataDir() {
#ifdef __EMSCRIPTEN__
  return "/tavlon";
#else
  return XdgFolder("XDG_DATA_HOME", ".local/share");
#endif
}

std::filesystem::path DefaultUserCacheDir() {
#ifdef __EMSCRIPTEN__
  return {};
#else
  return XdgFolder("XDG_CACHE_HOME", ".cache");
#endif
}

void UserDataChanged() {
#ifdef __EMSCRIPTEN__
  // web/saved_data.js defines the copy; a build without that shell (the tests under node)
  // has nothing to copy to.
  EM_ASM({
    if (Module["tavlonSaveUserData"])
      Module["tavlonSaveUserData"]();
  });
#endif
}

} // namespace engine

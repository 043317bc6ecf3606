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

} // namespace
#endif

std::filesystem::path DefaultUserDataDir() {
#ifdef __EMSCRIPTEN__
  return "/tavlon";
#else
  if (const char* dataHome = AbsoluteFolderFromEnvironment("XDG_DATA_HOME"))
    return std::filesystem::path(dataHome) / "tavlon";
  const char* home = AbsoluteFolderFromEnvironment("HOME");
  if (!home) {
    const passwd* user = ::getpwuid(::getuid());
    home = user && user->pw_dir && user->pw_dir[0] == '/' ? user->pw_dir : nullptr;
  }
  if (!home) { // no home at all: keep the files next to where the game runs
    std::error_code ec;
    return std::filesystem::current_path(ec) / ".tavlon";
  }
  return std::filesystem::path(home) / ".local" / "share" / "tavlon";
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

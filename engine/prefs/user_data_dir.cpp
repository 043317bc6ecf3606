#include "engine/prefs/user_data_dir.hpp"

#include <cstdlib>
#include <string>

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

// $XDG_<kind>_HOME/<app>, else ~/<below home>/<app>; with no home at all the files stay next
// to where the app runs, in ".<app>".
std::filesystem::path XdgFolder(const char* variable, const char* belowHome, std::string_view app) {
  if (const char* base = AbsoluteFolderFromEnvironment(variable))
    return std::filesystem::path(base) / app;
  const char* home = AbsoluteFolderFromEnvironment(kHomeVariable.name);
  if (!home) {
    const passwd* user = ::getpwuid(::getuid());
    home = user && user->pw_dir && user->pw_dir[0] == '/' ? user->pw_dir : nullptr;
  }
  if (!home) {
    std::error_code ec;
    return std::filesystem::current_path(ec) / ("." + std::string(app));
  }
  return std::filesystem::path(home) / belowHome / app;
}

} // namespace
#endif

std::filesystem::path DefaultUserDataDir(std::string_view app) {
#ifdef __EMSCRIPTEN__
  return std::filesystem::path("/") / app;
#else
  return XdgFolder(kDataHomeVariable.name, ".local/share", app);
#endif
}

std::filesystem::path DefaultUserCacheDir([[maybe_unused]] std::string_view app) {
#ifdef __EMSCRIPTEN__
  return {};
#else
  return XdgFolder(kCacheHomeVariable.name, ".cache", app);
#endif
}

void UserDataChanged() {
#ifdef __EMSCRIPTEN__
  // web/saved_data.js defines the copy; a build without that shell (the tests under node)
  // has nothing to copy to.
  EM_ASM({
    if (Module["userDataChanged"])
      Module["userDataChanged"]();
  });
#endif
}

} // namespace engine

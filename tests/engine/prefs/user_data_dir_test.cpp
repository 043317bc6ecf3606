/*
 * Checks how the user data and cache folders follow from the environment. ScopedEnv sets or clears
 * a variable for one scope and restores it on exit, so tests sharing a process don't disturb each
 * other. An Emscripten build compiles one test of a fixed folder; other builds test the XDG
 * variables and the fallback to HOME.
 */
#include "engine/prefs/user_data_dir.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace engine {
namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // The old value is copied because setenv may invalidate the pointer getenv returned.
    if (const char* old = std::getenv(name))
      old_ = old;
    if (value) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

private:
  // Just the pointer is kept, so the name must outlive this object, as string literals do.
  const char* name_;
  std::optional<std::string> old_;
};

#ifdef __EMSCRIPTEN__

TEST(DefaultUserDataDir, IsTheFixedFolderInTheBrowser) {
  ScopedEnv data("XDG_DATA_HOME", "/data/home");
  EXPECT_EQ(DefaultUserDataDir("an-app"), "/an-app");
}

#else

TEST(DefaultUserDataDir, UsesXdgDataHome) {
  ScopedEnv data("XDG_DATA_HOME", "/data/home");
  EXPECT_EQ(DefaultUserDataDir("an-app"), "/data/home/an-app");
}

TEST(DefaultUserDataDir, FallsBackToHomeWhenXdgDataHomeIsUnsetOrRelative) {
  ScopedEnv home("HOME", "/home/player");
  // Null unsets the variable, while "" leaves it set but empty; both must fall back as a relative
  // path does.
  for (const char* value : {static_cast<const char*>(nullptr), "", "relative/dir"}) {
    ScopedEnv data("XDG_DATA_HOME", value);
    EXPECT_EQ(DefaultUserDataDir("an-app"), "/home/player/.local/share/an-app")
        << (value ? value : "(unset)");
  }
}

TEST(DefaultUserCacheDir, UsesXdgCacheHomeElseTheHomeCache) {
  ScopedEnv home("HOME", "/home/player");
  {
    ScopedEnv cache("XDG_CACHE_HOME", "/cache/home");
    EXPECT_EQ(DefaultUserCacheDir("an-app"), "/cache/home/an-app");
  }
  for (const char* value : {static_cast<const char*>(nullptr), "relative/dir"}) {
    ScopedEnv cache("XDG_CACHE_HOME", value);
    EXPECT_EQ(DefaultUserCacheDir("an-app"), "/home/player/.cache/an-app")
        << (value ? value : "(unset)");
  }
}

#endif

} // namespace
} // namespace engine

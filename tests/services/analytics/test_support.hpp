/*
 * Shared helpers for the service tests: build flags, a made-up environment, a temporary folder, a
 * log recorder and whole-file reading and writing. The callable from Env owns its variables, while
 * the one from CapturedLog::Sink points back at its recorder, which must outlive it.
 */
#pragma once

#include "services/analytics/error_sink.hpp"
#include "services/analytics/event_log.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace services::testing {

// The web build has no threads and does not catch exceptions; tests that need either skip there.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kHasThreads = false;
#else
inline constexpr bool kHasThreads = true;
#endif
#if defined(__EMSCRIPTEN__)
// Holds with or without pthreads, so a threaded web build has kHasThreads true and this false.
inline constexpr bool kCatchesExceptions = false;
#else
inline constexpr bool kCatchesExceptions = true;
#endif

// An environment made of exactly these variables.
inline EnvironmentLookup Env(std::map<std::string, std::string> vars) {
  // The map moves into the callable, so it stays valid after Env returns. An absent name gives
  // nullopt, while a variable set to empty text gives an empty string.
  return [vars = std::move(vars)](const char* name) -> std::optional<std::string> {
    auto it = vars.find(name);
    if (it == vars.end())
      return std::nullopt;
    return it->second;
  };
}

// A fresh folder per test, removed afterwards.
class TempFolder {
public:
  TempFolder() {
    // Null outside a running test, so a TempFolder has to be created inside one.
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id keeps parallel test runs apart. Two TempFolders in the same test would share
    // one path.
    path = std::filesystem::temp_directory_path() /
           ("tavlon-analytics-" + std::string(test->test_suite_name()) + "-" + test->name() + "-" +
            std::to_string(::getpid()));
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
  }
  ~TempFolder() {
    // The error_code overload reports failure without throwing, since an exception leaving a
    // destructor would end the process.
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  std::filesystem::path path;
};

// Collects the analytics layer's error lines; the dependency check may write from its worker.
class CapturedLog {
public:
  ErrorSink Sink() {
    // The line is copied into a string, so the view need not outlive the call.
    return [this](std::string_view line) {
      std::lock_guard lock(mutex);
      lines.emplace_back(line);
    };
  }
  std::vector<std::string> Lines() const {
    // The copy is made under the lock, so lines written later do not change what the caller holds.
    std::lock_guard lock(mutex);
    return lines;
  }

private:
  mutable std::mutex mutex;
  std::vector<std::string> lines;
};

inline std::vector<std::string> ReadLines(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    lines.push_back(line);
  }
  return lines;
}

inline std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void WriteAll(const std::filesystem::path& file, const std::string& text) {
  // The temporary stream closes at the end of the statement, so the text can be read back at once.
  // The parent folder must already exist.
  std::ofstream(file, std::ios::binary) << text;
}

} // namespace services::testing

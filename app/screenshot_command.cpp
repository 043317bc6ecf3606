#include "app/screenshot_command.hpp"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <ostream>
#include <string_view>

#include "app/headless_run.hpp"
#include "app/run_files.hpp"
#include "app/safe_area_option.hpp"
#include "app/windowed_game.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/data/regular_file.hpp"
#include "engine/log/log.hpp"
#include "engine/prefs/file_preference_store.hpp"
#include "engine/prefs/preference_store.hpp"

#include "game/autoplay/autoplay_session.hpp"
#include "game/preference_keys.hpp"

#ifdef TAVLON_HAS_WINDOW
#include "platform/glfw/offscreen_renderer.hpp"
#endif

namespace app {

const char* const kScreenshotUsage =
    "usage: tavlon --screenshot FILE --after SECONDS [--scene NAME] [--level N] [--size WxH]\n"
    "              [--seed N] [--assets DIR] [--prefs PATH] [--safe-area L,T,R,B]\n"
    "              [--bot polite|no-help|chaos]\n";

namespace {

constexpr int kLargestSide = 8192;
constexpr double kLongestWait = 3600.0;

template <class T> bool ParseNumber(std::string_view text, T& out) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

std::string Quoted(std::string_view text) {
  return engine::QuotedForLog(text, 80);
}

bool ParseSeconds(std::string_view text, double& out) {
  // from_chars for double is missing from some standard libraries this builds with.
  std::string copy(text);
  char* end = nullptr;
  out = std::strtod(copy.c_str(), &end);
  return !copy.empty() && end == copy.c_str() + copy.size() && std::isfinite(out);
}

bool ParseSize(std::string_view text, int& width, int& height) {
  const size_t x = text.find('x');
  return x != std::string_view::npos && ParseNumber(text.substr(0, x), width) &&
         ParseNumber(text.substr(x + 1), height);
}

} // namespace

void PlayUntil(engine::Engine& engine, const ScreenshotOptions& o, std::ostream& out) {
  game::AutoplayOptions autoplay;
  autoplay.seed = o.seed;
  autoplay.pauseAtSeconds = o.afterSeconds;
  autoplay.chaos = o.bot == ScreenshotOptions::Bot::Chaos;
  if (o.bot == ScreenshotOptions::Bot::NoHelp) {
    autoplay.policy.payStarsWhenPossible = false;
    autoplay.policy.skipGameOverByAd = false;
    autoplay.policy.skipRestartByAd = false;
  }
  game::RunAutoplay(engine, autoplay, [&out](const game::TranscriptEvent& event) {
    out << game::FormatReadable(event) << '\n';
  });
}

bool IsScreenshotCommand(int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--screenshot")
      return true;
  }
  return false;
}

std::variant<ScreenshotOptions, OptionsError>
ParseScreenshotOptions(int argc, const char* const* argv, const CaptureCommand& command) {
  ScreenshotOptions o;
  bool haveFile = false;
  bool haveAfter = false;
  bool haveScene = false;
  // Every argument takes one value after it.
  for (int i = 1; i < argc; i += 2) {
    const std::string_view arg = argv[i];
    const bool hasValue = i + 1 < argc && std::string_view(argv[i + 1]).size() > 0;
    const std::string_view value = hasValue ? std::string_view(argv[i + 1]) : std::string_view();
    auto missing = [&](const std::string& what) {
      return OptionsError{std::string(arg) + " needs " + what + " after it"};
    };
    if (arg == command.flag) {
      if (!hasValue)
        return missing("the path of the " + std::string(command.fileKind) + " file to write");
      o.file = std::filesystem::path(value);
      haveFile = true;
    } else if (arg == "--after") {
      if (!hasValue)
        return missing("a number of seconds");
      if (!ParseSeconds(value, o.afterSeconds) || o.afterSeconds < 0.0 ||
          o.afterSeconds > kLongestWait)
        return OptionsError{"--after takes seconds from 0 to 3600, not " + Quoted(value)};
      haveAfter = true;
    } else if (arg == "--scene") {
      if (!hasValue)
        return missing("a scene name");
      o.scene = std::string(value);
      haveScene = true;
    } else if (arg == "--level") {
      int level = 0;
      if (!hasValue)
        return missing("a level number");
      if (!ParseNumber(value, level) || level < 1)
        return OptionsError{"--level takes a level number from 1, not " + Quoted(value)};
      o.level = level;
    } else if (arg == "--size") {
      if (!hasValue)
        return missing("a size such as 540x960");
      if (!ParseSize(value, o.width, o.height) || o.width < 1 || o.height < 1 ||
          o.width > kLargestSide || o.height > kLargestSide)
        return OptionsError{"--size takes WIDTHxHEIGHT in pixels (1 to 8192 each), not " +
                            Quoted(value)};
    } else if (arg == "--seed") {
      if (!hasValue)
        return missing("a whole number");
      if (!ParseNumber(value, o.seed))
        return OptionsError{"--seed takes a whole number, not " + Quoted(value)};
    } else if (arg == "--assets") {
      if (!hasValue)
        return missing("a folder");
      o.assets = std::filesystem::path(value);
    } else if (arg == "--prefs") {
      if (!hasValue)
        return missing("the path of a preference file");
      o.prefs = std::filesystem::path(value);
    } else if (arg == "--bot") {
      if (!hasValue)
        return missing("polite, no-help or chaos");
      if (value == "polite")
        o.bot = ScreenshotOptions::Bot::Polite;
      else if (value == "no-help")
        o.bot = ScreenshotOptions::Bot::NoHelp;
      else if (value == "chaos")
        o.bot = ScreenshotOptions::Bot::Chaos;
      else
        return OptionsError{"--bot takes polite, no-help or chaos, not " + Quoted(value)};
    } else if (arg == "--safe-area") {
      if (!hasValue)
        return missing("LEFT,TOP,RIGHT,BOTTOM in pixels");
      auto insets = ParseSafeArea(value);
      if (auto* error = std::get_if<SafeAreaError>(&insets))
        return OptionsError{error->message};
      o.safeArea = std::get<engine::ScreenInsets>(insets);
    } else {
      return OptionsError{"unknown argument " + Quoted(arg) + " for " + std::string(command.flag)};
    }
  }
  const std::string flag(command.flag);
  if (!haveFile)
    return OptionsError{flag + " needs the path of the " + std::string(command.fileKind) +
                        " file to write"};
  if (!haveAfter)
    return OptionsError{flag + " needs --after SECONDS (the simulated time to wait)"};
  if (o.bot != ScreenshotOptions::Bot::None && (haveScene || o.level))
    return OptionsError{"--bot plays from the start: it takes no --scene or --level"};
  if (auto error = CheckSafeAreaFits(o.safeArea, o.width, o.height))
    return OptionsError{error->message};
  return o;
}

engine::EngineConfig CaptureConfig(const ScreenshotOptions& o) {
  engine::EngineConfig config;
  config.seed = o.seed;
  config.screenWidth = o.width;
  config.screenHeight = o.height;
  config.safeAreaInsets = o.safeArea;
  return config;
}

int PrepareCapture(engine::Engine& engine, const ScreenshotOptions& o, std::ostream& err) {
  if (o.prefs) {
    auto store =
        std::make_unique<engine::FilePreferenceStore>(*o.prefs, engine.log, GamePreferenceFile());
    if (const auto& problem = store->OpenProblem()) {
      err << "tavlon: " << problem->message << "; " << PreferenceAdvice(problem->kind) << '\n';
      return kPreferenceFileExitCode;
    }
    engine.SetPreferenceStore(std::move(store));
  }
  PreparedGame game;
  if (!PrepareWindowedGame(engine, o.assets, true, err, game))
    return 1;
  if (!engine.scenes.Has(o.scene)) {
    err << "tavlon: --scene: there is no scene named " << Quoted(o.scene)
        << " (splash, MainMenu, GamePlayLoading, GamePlay)\n";
    return 2;
  }
  if (o.level) {
    if (*o.level > game.levelCount) {
      err << "tavlon: --level: the game has levels 1 to " << game.levelCount << ", not " << *o.level
          << '\n';
      return 2;
    }
    engine.prefs().SetInt(game::prefkey::kStartingLevel, *o.level - 1);
  }
  return 0;
}

int RunScreenshotCommand(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  auto parsed = ParseScreenshotOptions(argc, argv);
  if (auto* error = std::get_if<OptionsError>(&parsed)) {
    err << "tavlon: " << error->message << '\n' << kScreenshotUsage;
    return 2;
  }
  const ScreenshotOptions& o = std::get<ScreenshotOptions>(parsed);
#ifndef TAVLON_HAS_WINDOW
  (void)o;
  (void)out;
  err << "tavlon: this build has no renderer, so it cannot take screenshots\n";
  return 1;
#else
  // The picture goes only to a regular file: a FIFO or device there is refused before any work.
  if (const std::string kind = engine::NotARegularFile(o.file); !kind.empty()) {
    err << "tavlon: --screenshot " << engine::QuotedForLog(o.file.string(), 4096) << " is " << kind
        << ", not a regular file; it is left as it is\n";
    return kPreferenceFileExitCode;
  }
  engine::Engine engine(CaptureConfig(o));
  if (const int problem = PrepareCapture(engine, o, err); problem != 0)
    return problem;
  platform::glfw::ScreenshotRequest request;
  request.file = o.file;
  request.afterSeconds = o.afterSeconds;
  if (o.bot != ScreenshotOptions::Bot::None) {
    engine.log.SetEchoToStderr(false);
    PlayUntil(engine, o, out);
    request.afterSeconds = 0.0;
  } else {
    engine.LoadSceneNow(o.scene);
  }
  request.width = o.width;
  request.height = o.height;
  std::string error;
  if (!platform::glfw::CaptureScreenshot(engine, request, {}, error)) {
    err << "tavlon: " << error << '\n';
    return 1;
  }
  out << "tavlon: wrote " << engine::QuotedForLog(o.file.string(), 4096) << " (" << o.width << "x"
      << o.height << ", "
      << (o.bot == ScreenshotOptions::Bot::None ? "scene " + o.scene : std::string("played"))
      << ", " << o.afterSeconds << " s)\n";
  return 0;
#endif
}

} // namespace app

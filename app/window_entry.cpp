// The windowed game (app/window_entry.hpp): the window, the renderer, the sound, the player's
// own preference file, and the splash scene first. Without a display the game is played by
// the autoplay bot headless, as the build without a window does.
#ifdef TAVLON_HAS_WINDOW

#include "app/window_entry.hpp"

#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include "app/headless_run.hpp"
#include "app/run_files.hpp"
#include "app/windowed_game.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/engine.hpp"
#include "engine/log/log.hpp"
#include "engine/prefs/file_preference_store.hpp"
#include "engine/prefs/preference_store.hpp"
#include "engine/prefs/user_data_dir.hpp"
#include "game/autoplay/autoplay_bot.hpp"
#include "game/preference_keys.hpp"
#include "game/scenes/scene_registry.hpp"
#include "platform/glfw/game_window.hpp"
#include "platform/glfw/page_notice.hpp"
#include "platform/headless/headless_platform.hpp"
#include "platform/openal/openal_audio.hpp"

namespace app {

namespace {

constexpr double kSoundMakingPerFrame = 0.004; // seconds

std::filesystem::path PreferencePath(const AppOptions& options) {
  if (options.prefs)
    return *options.prefs;
  const std::filesystem::path folder = engine::DefaultUserDataDir(game::kFilesFolder);
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  return folder / engine::kPreferenceFileName;
}

// Why the game cannot start on the saved data, as the browser page says it to the player (a
// browser player has no command line to pass --prefs on).
std::string PlayerSentence(engine::PreferenceFileProblem::Kind kind) {
  using Kind = engine::PreferenceFileProblem::Kind;
  switch (kind) {
  case Kind::InUse:
    return "Tavlon is already open in another tab or window of this browser, which holds the "
           "saved progress.";
  case Kind::CannotWrite:
    return "This browser does not let Tavlon keep saved progress.";
  case Kind::NotAFile:
    return "The saved progress in this browser is damaged: a folder stands where its file "
           "belongs.";
  case Kind::NewerFormat:
    return "The saved progress in this browser was written by a newer version of Tavlon, "
           "which this version cannot read.";
  case Kind::NotOurs:
    return "A file that is not Tavlon's saved progress stands where its saved progress "
           "belongs.";
  }
  return "The saved progress in this browser cannot be used.";
}

} // namespace

int RunWindowed(const AppOptions& options) {
  engine::EngineConfig config;
  config.seed = options.seed;
  config.networkSwitch = game::kNetworkVariable.name;
  engine::Engine engine(std::move(config));
  engine.log.SetEchoToStderr(options.verbose);

  // The files first: a start they refuse (another copy holds the preference file, another
  // program's file is where the event log goes, say) opens no window.
  std::unique_ptr<SaveReceipts> receipts;
  if (options.saveReceipts) {
    std::string error;
    receipts = SaveReceipts::Open(*options.saveReceipts, error);
    if (!receipts) {
      std::cerr << "tavlon: " << error << '\n';
      return kPreferenceFileExitCode;
    }
  }
  const std::filesystem::path prefs = PreferencePath(options);
  // A preference file named on the command line takes its events with it; the player's own
  // keeps the player's event log.
  const std::optional<std::filesystem::path> eventsBeside =
      options.prefs ? std::optional<std::filesystem::path>(prefs) : std::nullopt;
  services::ServiceSettings serviceSettings = services::LoadServiceSettings().settings;
  if (eventsBeside)
    PlaceEventLogBeside(serviceSettings, *eventsBeside);
  if (const auto refusal = EventLogRefusal(serviceSettings)) {
    std::cerr << "tavlon: " << *refusal << '\n';
    return kPreferenceFileExitCode;
  }
  auto store = std::make_unique<engine::FilePreferenceStore>(prefs, engine.log,
                                                             GamePreferenceFile(receipts.get()));
  if (const auto& problem = store->OpenProblem()) {
    std::cerr << "tavlon: " << problem->message << "; " << PreferenceAdvice(problem->kind) << '\n';
    platform::glfw::OfferFreshStart(PlayerSentence(problem->kind),
                                    PreferencePath(options).string());
    return kPreferenceFileExitCode;
  }

  platform::glfw::GameWindow window(engine);
  std::string error;
  platform::glfw::WindowOptions windowOptions;
  windowOptions.renderer.cacheFolder = engine::DefaultUserCacheDir(game::kFilesFolder);
  windowOptions.title = "Tavlon";
  windowOptions.safeArea = options.safeArea;
  if (!window.Open(windowOptions, error)) {
    std::cerr << "tavlon: " << error << "\n"
              << "tavlon: there is no window to play in; the autoplay bot plays headless\n";
    store.reset(); // the headless run opens (and locks) the file itself
    AppOptions headless = options;
    headless.headless = true;
    headless.autoplay = true;
    return RunHeadlessAutoplay(headless, std::cout, std::cerr);
  }
  engine.SetPreferenceStore(std::move(store));
  PreparedGame game;
  if (!PrepareWindowedGame(engine, options.assets, false, std::cerr, game, eventsBeside))
    return 1;

#ifdef __EMSCRIPTEN__
  // NOTE: a browser plays nothing before the player's first tap or key, and making its audio
  // context costs the page's start a long task: the device opens after that gesture.
  std::unique_ptr<platform::openal::OpenAlAudio> sound =
      platform::openal::OpenAlAudio::Unopened(engine.log);
#else
  std::unique_ptr<platform::openal::OpenAlAudio> sound =
      platform::openal::OpenAlAudio::Open(engine.log);
#endif
  platform::SilentAudio silence;
  if (sound) {
    engine.audio.SetBackend(sound.get());
  } else {
    std::cerr << "tavlon: no sound output device could be opened; playing without sound\n";
    engine.audio.SetBackend(&silence);
  }
  engine.audio.SetListenerVolume(engine.audio.listenerVolume());

  engine.LoadSceneNow(game::kSplashScene);
  std::optional<game::AutoplayBot> bot;
  if (options.autoplay)
    bot.emplace(engine, game::BotPolicy{}, options.seed);
  bool soundHeld = false;
#ifdef __EMSCRIPTEN__
  // NOTE: the page's first frame is drawn before the first sounds are synthesized.
  soundHeld = sound != nullptr;
  if (soundHeld)
    sound->HoldPlays(true);
#endif
  bool deviceDue = sound && !sound->deviceOpen();
  window.Run([&bot, &window, &sound, soundHeld, deviceDue](double) mutable {
    if (soundHeld && window.firstFrameDrawn()) {
      sound->HoldPlays(false);
      soundHeld = false;
    }
    if (deviceDue && window.SoundAllowed()) {
      sound->OpenDevice(); // logged when it will not open: the game plays on silently
      deviceDue = false;
    }
    // The music is made a few milliseconds a frame: no frame waits for all of it.
    if (sound)
      sound->MakeSounds(kSoundMakingPerFrame);
    if (bot)
      bot->Tick();
  });
  engine.audio.SetBackend(nullptr);
  return 0;
}

} // namespace app

#endif // TAVLON_HAS_WINDOW

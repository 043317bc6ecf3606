#include "app/headless_run.hpp"

#include <chrono>
#include <cstdlib>
#include <ostream>
#include <system_error>

#include "app/asset_folder.hpp"
#include "app/run_files.hpp"
#include "app/safe_area_option.hpp"
#include "engine/core/engine.hpp"
#include "engine/data/printable_text.hpp"
#include "engine/log/log.hpp"
#include "engine/prefs/file_preference_store.hpp"
#include "engine/prefs/preference_store.hpp"
#include "game/autoplay/autoplay_session.hpp"
#include "game/content/level_content.hpp"
#include "game/scenes/scene_registry.hpp"
#include "platform/headless/headless_platform.hpp"
#include "services/service_settings.hpp"

namespace app {

namespace {

namespace fs = std::filesystem;

// A folder of our own under the system's temporary folder, removed when the run ends.
class TemporaryFolder {
public:
  TemporaryFolder() {
    std::string pattern = (fs::temp_directory_path() / "tavlon-autoplay-XXXXXX").string();
    if (const char* made = mkdtemp(pattern.data()))
      path_ = made;
  }
  ~TemporaryFolder() {
    if (!path_.empty()) {
      std::error_code ignored;
      fs::remove_all(path_, ignored);
    }
  }
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;
  const fs::path& path() const { return path_; }

private:
  fs::path path_;
};

// A path in a message, by the rule for text from outside.
std::string Shown(const fs::path& path) {
  return engine::QuotedForLog(path.string(), 4096);
}

void PrintLogTail(const engine::Log& log, std::ostream& err) {
  const auto& lines = log.Lines();
  const size_t from = lines.size() > 15 ? lines.size() - 15 : 0;
  err << "tavlon: the last lines of the game's log:\n";
  for (size_t i = from; i < lines.size(); ++i)
    err << "  " << engine::PrintableText(lines[i]) << '\n';
}

} // namespace

const char* PreferenceAdvice(engine::PreferenceFileProblem::Kind kind) {
  using Kind = engine::PreferenceFileProblem::Kind;
  switch (kind) {
  case Kind::InUse:
    return "close the other copy of the game first, or pass --prefs PATH for another file";
  case Kind::CannotWrite:
    return "make the folder writable, or pass --prefs PATH for a file in a folder that is";
  case Kind::NotAFile:
    return "move it away, or pass --prefs PATH for a file";
  case Kind::NewerFormat:
    return "play it with the newer version, or pass --prefs PATH for another file";
  case Kind::NotOurs:
    return "move it away, or pass --prefs PATH for another file";
  }
  return "pass --prefs PATH for another file";
}

int RunHeadlessAutoplay(const AppOptions& options, std::ostream& out, std::ostream& err) {
  const auto wallStart = std::chrono::steady_clock::now();

  std::optional<TemporaryFolder> scratch;
  fs::path prefsPath;
  if (options.prefs) {
    prefsPath = *options.prefs;
    std::error_code ec;
    const fs::path folder = fs::absolute(prefsPath, ec).parent_path();
    if (fs::is_directory(prefsPath, ec)) {
      err << "tavlon: --prefs " << Shown(prefsPath)
          << " is a folder; give the path of a file in it\n";
      return 1;
    }
    if (!fs::is_directory(folder, ec)) {
      err << "tavlon: --prefs " << Shown(prefsPath) << ": the folder " << Shown(folder)
          << " does not exist\n";
      return 1;
    }
  } else {
    scratch.emplace();
    if (scratch->path().empty()) {
      err << "tavlon: could not make a temporary folder for the preference store under "
          << Shown(fs::temp_directory_path()) << "; pass --prefs PATH\n";
      return 1;
    }
    prefsPath = scratch->path() / engine::kPreferenceFileName;
  }

  const std::optional<fs::path> assets = FindAssetFolder(options.assets, err);
  if (!assets)
    return 1;
  auto content = game::LoadContent(assets->string());
  if (!content) {
    err << "tavlon: the game content cannot be used: "
        << engine::PrintableText(content.error().Message()) << '\n';
    return 1;
  }

  services::LoadedServiceSettings loaded = services::LoadServiceSettings();
  if (!loaded.errors.empty()) {
    for (const std::string& e : loaded.errors)
      err << "tavlon: " << e << '\n';
    err << "tavlon: fix the service settings above; the services do not start with them\n";
    return 1;
  }
  services::ServiceSettings settings = loaded.settings;
  if (options.chaos)
    settings.adNetwork.seed = options.seed; // its no-fill draws follow the run's seed
  // The run plays in simulated time, so the advertisements keep the real load latency and
  // count-downs (5 s rewarded, 3 s interstitial): the transcript shows the game as it plays.
  // The events go with the preference file: a throw-away run's go with it too, so the bot's
  // play never lands in the player's own log.
  PlaceEventLogBeside(settings, prefsPath);
  if (const auto refusal = EventLogRefusal(settings)) {
    err << "tavlon: " << *refusal << '\n';
    return kPreferenceFileExitCode;
  }
  std::unique_ptr<SaveReceipts> receipts;
  if (options.saveReceipts) {
    std::string error;
    receipts = SaveReceipts::Open(*options.saveReceipts, error);
    if (!receipts) {
      err << "tavlon: " << error << '\n';
      return kPreferenceFileExitCode;
    }
  }

  engine::EngineConfig config;
  config.seed = options.seed;
  config.networkSwitch = game::kNetworkVariable.name;
  config.safeAreaInsets = options.safeArea.value_or(engine::ScreenInsets{});
  if (auto error =
          CheckSafeAreaFits(config.safeAreaInsets, config.screenWidth, config.screenHeight)) {
    err << "tavlon: " << error->message << " of the headless screen\n";
    return 2;
  }
  engine::Engine engine(std::move(config));
  engine.log.SetEchoToStderr(options.verbose);
  // What the store says while it opens the file (a file it had to set aside, say) is for
  // the person who named the file, whatever the log's echo.
  const size_t linesBefore = engine.log.Lines().size();
  auto ownedStore = std::make_unique<engine::FilePreferenceStore>(
      prefsPath, engine.log, GamePreferenceFile(receipts.get()));
  if (const auto& problem = ownedStore->OpenProblem()) {
    err << "tavlon: " << problem->message << "; " << PreferenceAdvice(problem->kind) << '\n';
    return kPreferenceFileExitCode;
  }
  engine::FilePreferenceStore& store = *ownedStore;
  engine.SetPreferenceStore(std::move(ownedStore));
  for (size_t i = linesBefore; i < engine.log.Lines().size() && !options.verbose; ++i)
    err << "tavlon: " << engine::PrintableText(engine.log.Lines()[i]) << '\n';
  platform::HeadlessPlatform platform(engine);

  game::PrepareUnattendedGame(engine, settings, content.value(),
                              game::FrontEndSettingsFrom(content.value().tuning, engine.log));

  game::AutoplayOptions autoplay;
  autoplay.seed = options.seed;
  autoplay.frameTime = platform.frameTime();
  autoplay.chaos = options.chaos;
  if (options.chaos) {
    // The chaos player loses levels on purpose now and then; it is judged by its rules.
    autoplay.maxGameSeconds = 1800.0;
  }
  const bool json = options.json;
  const game::AutoplayResult result =
      game::RunAutoplay(engine, autoplay, [&out, json](const game::TranscriptEvent& event) {
        // Each line as it happens, for whoever reads the run while it plays.
        out << (json ? game::FormatJson(event) : game::FormatReadable(event)) << std::endl;
      });

  const double wallSeconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  err << "tavlon: " << result.levelsWon << " level(s) won in "
      << static_cast<long>(result.gameSeconds) << " s of game time (" << result.frames
      << " frames) in " << wallSeconds << " s; preferences in " << Shown(prefsPath)
      << (scratch ? " (removed)" : "") << '\n';
  if (result.broken) {
    err << "tavlon: chaos seed " << options.seed << ": " << result.failure << '\n';
    PrintLogTail(engine.log, err);
    return kChaosRuleBrokenExitCode;
  }
  // A chaos run ends when its time is up, wherever the player is.
  if (!result.completed && !options.chaos) {
    err << "tavlon: the autoplay is stuck: " << result.failure << '\n';
    PrintLogTail(engine.log, err);
    return kStuckExitCode;
  }
  out << (json ? game::WalletJson(result) : game::WalletLine(result)) << std::endl;
  // The wallet above is only the player's if it reached the disk.
  if (!store.Save()) {
    err << "tavlon: the progress above was not saved: " << store.SaveProblem().value_or("")
        << "; free some space or make the folder writable, then play again\n";
    return kPreferenceFileExitCode;
  }
  return 0;
}

} // namespace app

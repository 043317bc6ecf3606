/*
 * Readies an engine for a run that draws, going from the asset folder to the content, then the
 * service settings, and last the services and scenes. Each step that can fail comes before the
 * services and scenes are set up, so a refused start leaves the engine without them.
 */
#include "app/windowed_game.hpp"

#include "app/asset_folder.hpp"
#include "app/run_files.hpp"

#include <ostream>

#include "engine/core/engine.hpp"
#include "engine/data/printable_text.hpp"
#include "game/autoplay/autoplay_session.hpp"
#include "game/content/level_content.hpp"
#include "game/scenes/scene_registry.hpp"
#include "services/service_host.hpp"
#include "services/service_settings.hpp"

namespace app {

// Returns false at the first step that fails; `out` is written only after the last of them has
// passed.
bool PrepareWindowedGame(engine::Engine& engine, const std::optional<std::filesystem::path>& assets,
                         bool unattended, std::ostream& err, PreparedGame& out,
                         const std::optional<std::filesystem::path>& eventsBeside) {
  const std::optional<std::filesystem::path> folder = FindAssetFolder(assets, err);
  if (!folder)
    return false;
  auto content = game::LoadContent(folder->string());
  if (!content) {
    err << "tavlon: the game content cannot be used: "
        << engine::PrintableText(content.error().Message()) << '\n';
    return false;
  }
  services::LoadedServiceSettings loaded = services::LoadServiceSettings();
  if (!loaded.errors.empty()) {
    for (const std::string& e : loaded.errors)
      err << "tavlon: " << e << '\n';
    err << "tavlon: fix the service settings above; the services do not start with them\n";
    return false;
  }
  const game::FrontEndSettings frontEnd =
      game::FrontEndSettingsFrom(content.value().tuning, engine.log);
  out.levelCount = static_cast<int>(content.value().levels.size());
  if (unattended) {
    // Works on a copy of the settings. Events stay in memory here, so `eventsBeside` has no effect
    // on this branch.
    services::ServiceSettings settings = loaded.settings;
    settings.eventsInMemoryOnly = true;
    game::PrepareUnattendedGame(engine, settings, content.value(), frontEnd);
  } else {
    services::ServiceSettings settings = loaded.settings;
    // The log's place has to be settled before the service host is created from these settings.
    if (eventsBeside)
      PlaceEventLogBeside(settings, *eventsBeside);
    services::CreateServiceHost(engine, settings);
    game::RegisterScenes(engine, content.value(), frontEnd);
  }
  return true;
}

} // namespace app

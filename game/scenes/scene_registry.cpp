/*
 * Prepares the front-end settings and registers a builder for each scene. FrontEndSettingsFrom
 * reads the tuning and the environment, with ResolveSiteHost falling back to the default host when
 * the value is refused. RegisterScenes then stores copies of the settings and content in the
 * builders, which run later, when a scene is loaded.
 */
#include "game/scenes/scene_registry.hpp"

#include <cstdlib>
#include <memory>

#include "engine/core/engine.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/log/log.hpp"
#include "engine/net/url_opener.hpp"
#include "game/content/level_content.hpp"
#include "game/scenes/gameplay_scene.hpp"
#include "game/scenes/loading_scenes.hpp"
#include "game/scenes/main_menu_scene.hpp"
#include "game/scenes/splash_scene.hpp"
#include "game/scenes/style.hpp"
#include "services/ads/local_ad_network.hpp"
#include "services/service_host.hpp"

namespace game {

std::optional<std::string> SiteHostProblem(std::string_view host) {
  const std::size_t scheme = host.find("://");
  if (scheme == std::string_view::npos)
    return "it has no http:// or https:// in front";
  // The search starts three characters on, past "://", so the scheme's own slashes do not count as
  // a path.
  if (host.find_first_of("/?#", scheme + 3) != std::string_view::npos)
    return "it has a path, query or fragment after the host";
  // The host is tested as part of a full page address, the form in which it will be opened.
  std::string page(host);
  page += "/privacy.html";
  return engine::WebUrlProblem(page);
}

std::string ResolveSiteHost(const char* setting, std::string_view origin, engine::Log& log) {
  // Unset and empty both mean the default, without a warning.
  if (setting == nullptr || *setting == '\0')
    return kDefaultSiteHost;
  std::string host(setting);
  if (host.find("://") == std::string::npos)
    host = "https://" + host;
  // Just one slash is dropped; with two, the remaining one is refused as a path.
  if (!host.empty() && host.back() == '/')
    host.pop_back();
  if (const auto problem = SiteHostProblem(host)) {
    // The log quotes the value as it was set, before the scheme was added or the slash removed.
    log.Warning(std::string(origin) + ": refused the site host " + engine::QuotedForLog(setting) +
                ": " + *problem + "; the pages open under " + kDefaultSiteHost);
    return kDefaultSiteHost;
  }
  return host;
}

FrontEndSettings FrontEndSettingsFrom(const TuningContent& tuning, engine::Log& log) {
  FrontEndSettings settings;
  settings.loadingSpeed = tuning.loadingSpeed;
  settings.siteHost =
      ResolveSiteHost(std::getenv(kSiteHostVariable.name), kSiteHostVariable.name, log);
  return settings;
}

namespace {

// Our local ad network draws its advertisements itself: in the game's colours and type.
void StyleAdOverlay(const engine::Engine& engine) {
  // Without a service host, a local ad network or an overlay, nothing is styled.
  services::ServiceHost* host = services::ServiceHost::Of(engine);
  auto* network = host ? dynamic_cast<services::LocalAdNetwork*>(host->ads.get()) : nullptr;
  if (services::AdOverlay* overlay = network ? network->overlay() : nullptr)
    overlay->ApplyLook(style::AdOverlay());
}

} // namespace

void RegisterScenes(engine::Engine& engine, const GameContent& content,
                    const FrontEndSettings& settings) {
  StyleAdOverlay(engine);
  engine.scenes.Register(kSplashScene, 0,
                         [settings](engine::Engine& e) { BuildSplashScene(e, settings); });
  // One copy of the content is shared by the menu's builder and the game-play scene, so the
  // caller's object need not outlive this call.
  auto shared = std::make_shared<const GameContent>(content);
  engine.scenes.Register(kMainMenuScene, 1, [settings, shared](engine::Engine& e) {
    BuildMainMenuScene(e, settings, shared->tuning.economy);
  });
  engine.scenes.Register(kGamePlayLoadingScene, 2,
                         [settings](engine::Engine& e) { BuildGamePlayLoadingScene(e, settings); });
  RegisterGamePlayScene(engine, shared);
}

} // namespace game

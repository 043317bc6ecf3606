/*
 * Sets up an engine harness on which a test loads the splash, menu or loading scene and plays
 * through it. The constructor creates the services first and then registers the scenes, loading
 * none, so a test can still store preferences before its first scene is built. After that,
 * ToMainMenu or a direct load moves the game on, and the query methods read what is shown and
 * which events were recorded.
 */
#pragma once
// The front-end scenes on a harness with our services in memory: "splash", "MainMenu",
// "GamePlayLoading" and, unless a test brings the real one, an empty "GamePlay" that counts
// how often it was built. Pages the game opens are recorded, not opened.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/scene_manager.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/net/reachability.hpp"
#include "engine/net/url_opener.hpp"
#include "game/autoplay/autoplay_session.hpp"
#include "game/content/level_content.hpp"
#include "game/scenes/gameplay_scene.hpp"
#include "game/scenes/loading_scenes.hpp"
#include "game/scenes/main_menu_scene.hpp"
#include "game/scenes/scene_registry.hpp"
#include "game/scenes/splash_scene.hpp"
#include "services/analytics/in_memory_event_sink.hpp"
#include "services/service_host.hpp"
#include "tests/support/game_harness.hpp"
#include "tests/support/test_assets.hpp"

namespace front_end_testing {

struct FrontEnd {
  testing_support::GameHarness h;
  game::FrontEndSettings settings;
  services::ServiceHost* host = nullptr;
  std::vector<std::string> opened;
  int gamePlayBuilds = 0;

  explicit FrontEnd(game::FrontEndSettings frontEnd = {}, bool stubGamePlay = true)
      : settings(std::move(frontEnd)) {
    services::ServiceSettings services;
    services.eventsInMemoryOnly = true;
    services.adNetwork = game::FastAdNetwork(services.adNetwork);
    host = &services::CreateServiceHost(h.engine(), services);
    h.engine().network.Force(true);
    // The launcher and the stub scene below capture this, so a FrontEnd must stay where it was
    // built: a copy or a move would leave them writing to the old object.
    h.engine().urls.SetLauncher([this](const std::string& url) {
      opened.push_back(url);
      return true;
    });
    auto& scenes = h.engine().scenes;
    // The scene builders hold this copy, so changing the settings field after construction does
    // not reach them.
    const game::FrontEndSettings s = settings;
    scenes.Register(game::kSplashScene, 0,
                    [s](engine::Engine& e) { game::BuildSplashScene(e, s); });
    scenes.Register(game::kMainMenuScene, 1,
                    [s](engine::Engine& e) { game::BuildMainMenuScene(e, s); });
    scenes.Register(game::kGamePlayLoadingScene, 2,
                    [s](engine::Engine& e) { game::BuildGamePlayLoadingScene(e, s); });
    if (stubGamePlay) {
      scenes.Register(game::kGamePlayScene, 3, [this](engine::Engine& e) {
        ++gamePlayBuilds;
        e.CreateObject("EmptyGamePlay");
      });
    } else {
      game::RegisterGamePlayScene(h.engine(), AssetContent());
    }
  }

  // The game's own levels, read once per test program.
  static std::shared_ptr<const game::GameContent> AssetContent() {
    // The initialiser of a function-local static runs once; if loading throws, the static stays
    // unset and the next call tries again.
    static const auto content = [] {
      auto loaded = game::LoadContent(testing_support::kAssetsDir);
      if (!loaded)
        throw std::runtime_error(loaded.error().Message());
      return std::make_shared<const game::GameContent>(std::move(loaded).value());
    }();
    return content;
  }

  engine::Engine& engine() { return h.engine(); }
  engine::Button& ButtonNamed(std::string_view name) {
    auto* b = h.Get(name).GetComponent<engine::Button>();
    if (!b)
      throw std::runtime_error("'" + std::string(name) + "' has no Button");
    return *b;
  }
  std::vector<services::EventRecord> Events() const { return host->memoryEvents->Records(); }
  // Compares the whole id; get_if gives null for records of other kinds, which are skipped.
  bool HasDesignEvent(std::string_view id) const {
    for (const auto& r : Events()) {
      if (const auto* d = std::get_if<services::DesignEvent>(&r); d && d->id == id)
        return true;
    }
    return false;
  }
  // False both for a hidden object and for one that does not exist, so a false here does not prove
  // that the scene has the object.
  bool Shows(std::string_view name) const {
    const engine::SceneObject* o = h.Find(name);
    return o && o->activeInHierarchy();
  }
  // From a first launch to the main menu: the consent accepted, the bar filled.
  void ToMainMenu() {
    h.LoadScene(game::kSplashScene);
    h.Step();
    // The button is looked up only when the pop-up shows, so with a consent already stored this
    // goes straight on to waiting for the menu.
    if (Shows(game::kConsentPopupName) && !h.Click(ButtonNamed(game::kAgreeButtonName)))
      throw std::runtime_error("consent: " + h.lastError());
    if (!h.StepUntil([&] { return engine().scenes.activeSceneName() == game::kMainMenuScene; },
                     10.0))
      throw std::runtime_error("the main menu did not follow the splash");
    h.Step(); // the menu's first frame
  }
};

} // namespace front_end_testing

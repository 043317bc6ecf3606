/*
 * Puts together the loading screen from widgets and wires its bar and label into a LoadingScene
 * component, which gets the speed and the name of the scene to load. The scene builder does the
 * same on a canvas of its own, with the game-play scene as the target.
 */
#include "game/scenes/loading_scenes.hpp"

#include "engine/core/scene_object.hpp"
#include "game/scenes/front_end_widgets.hpp"

namespace game {

namespace {
constexpr engine::vec2 kBarSize{820.0f, 56.0f};
constexpr engine::vec2 kBarOffset{0.0f, -520.0f};
} // namespace

LoadingScene& BuildLoadingScreen(engine::SceneObject& parent, std::string sceneName, float speed) {
  engine::SceneObject& screen = widgets::Stretched(parent, kLoadingScreenName);
  widgets::Backdrop(screen, "LoadingBackdrop", widgets::PanelKind::Backdrop);
  widgets::Logo(screen, {.size = {900, 520}, .offset = {0, 380}});
  widgets::Label(screen, "LoadingTitle", "Loading", {.size = {800, 120}, .offset = {0, -400}},
                 style::type::kHeading);
  // 16 larger than the bar on both axes, 836 by 72 at the same offset, which leaves a rim of 8 on
  // each side.
  widgets::Image(screen, "LoadingBarFrame",
                 {.size = kBarSize + engine::vec2(16.0f), .offset = kBarOffset},
                 style::ColorOf(widgets::PanelKind::Bar), widgets::Presses::PassThrough);
  engine::Image& bar =
      widgets::Image(screen, kLoadingBarName, {.size = kBarSize, .offset = kBarOffset},
                     style::palette::kGold, widgets::Presses::PassThrough);
  bar.filled = true;
  bar.fillMethod = engine::FillMethod::Horizontal;
  bar.SetFillAmount(0.0f);
  engine::Text& label = widgets::Label(
      screen, kLoadingTextName, "0%",
      {.size = {400, 90}, .offset = kBarOffset + engine::vec2(0.0f, -90.0f)}, style::type::kBody);

  // The component keeps plain pointers to the bar and the label, which live under the same screen
  // object.
  auto& loading = screen.AddComponent<LoadingScene>();
  loading.loadingBarImage = &bar;
  loading.loadingText = &label;
  loading.speed = speed;
  loading.sceneName = std::move(sceneName);
  return loading;
}

void BuildGamePlayLoadingScene(engine::Engine& engine, const FrontEndSettings& settings) {
  engine::SceneObject& canvas = widgets::Canvas(engine, "GamePlayLoadingCanvas", 0);
  BuildLoadingScreen(canvas, kGamePlayScene, settings.loadingSpeed);
}

} // namespace game

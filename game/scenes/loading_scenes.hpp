#pragma once
// The loading screen (a filling bar and its percentage) and the "GamePlayLoading" scene that
// holds one on its own.
#include <string>

#include "game/frontend/loading_scene.hpp"
#include "game/scenes/scene_registry.hpp"

namespace engine {
class Engine;
class SceneObject;
} // namespace engine

namespace game {

// Object names the tests and the autoplay look up.
inline constexpr const char* kLoadingScreenName = "LoadingScreen";
inline constexpr const char* kLoadingBarName = "LoadingBar";
inline constexpr const char* kLoadingTextName = "LoadingText";

// A full-screen loading screen under `parent` (an object under a canvas): the bar's frame,
// the bar (a horizontally filled image, empty) and its "0%" label. It loads `sceneName` when
// the bar is full.
LoadingScene& BuildLoadingScreen(engine::SceneObject& parent, std::string sceneName, float speed);

// "GamePlayLoading": a canvas with an active loading screen that loads the game-play scene.
void BuildGamePlayLoadingScene(engine::Engine& engine, const FrontEndSettings& settings);

} // namespace game

#pragma once
// The pieces of the game-play scene builder and what they hand each other. Internal to
// game/scenes.
//
// Each builder takes the scene's roots and the parts the builders before it made, and returns
// the parts it made: the order they run in (board, cameras, scenery, display, pop-ups) is the
// order their arguments need, and no builder reads a field another one set behind its back.
//
// Index: orchestration and roots (gameplay_scene.cpp); levels, tiles, piece, die, hint markers
// (gameplay_board_builder.cpp); heads-up display (gameplay_hud_builder.cpp); pop-ups, store,
// settings, hint pop-up, key-found panel (gameplay_popups_builder.cpp); cameras and scenery
// (gameplay_world_builder.cpp).
#include <memory>
#include <vector>

#include "engine/render/camera.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/ui/ui_elements.hpp"
#include "game/content/level_content.hpp"

namespace engine {
class Engine;
} // namespace engine

namespace game {
class EnergyContainer;
class ExplodeIce;
class GameController;
class BoardFraming;
class Player;
class RollingDice;
class UiManager;
} // namespace game

namespace game::gameplay {

// The scene's first objects, made before any builder runs: every builder wires what it makes
// into them.
struct Roots {
  engine::Engine& engine;
  const GameContent& content;
  GameController& controller;
  UiManager& ui;
  EnergyContainer& energy;
};

// The board's pieces the cameras and the display need. The cameras wire into the roots only.
struct BoardParts {
  Player& player;
  RollingDice& dice;
  engine::SceneObject& dicePlatform; // the die's platform, on its dice island's root
};

// The camera that films the whole ring; the display tells it where the bars lie.
struct CameraParts {
  BoardFraming& framing;
};

struct SceneryParts {
  ExplodeIce& ice;            // locks the die during the freeze penalty
  engine::SceneObject& frost; // over the board while a lock or the freeze holds it
};

// The display's controls whose pop-ups the pop-up layer builds.
struct HudParts {
  engine::Button& hintPopupButton; // opens the hint pop-up
  engine::Button& storeButton;     // opens the store
  // The bars the board is framed between: along the top, and along the bottom.
  std::vector<engine::RectTransform*> topBars;
  std::vector<engine::RectTransform*> bottomBars;
};

// The height of the lagoon's water, which the dice islands rise out of and the boat rides.
inline constexpr float kLagoonHeight = -0.9f;

// A tile's slab: its width, thickness and depth.
inline constexpr engine::vec3 kTileSize{1.9f, 0.3f, 1.9f};

// Sort orders of the root canvases: pop-ups above the display, earnings flying above both.
inline constexpr int kHudSortOrder = 0;
inline constexpr int kPopupSortOrder = 10;
inline constexpr int kFlightSortOrder = 20;

// A renderer of `mesh` on `o` with a material of its own, named after the object.
engine::MeshRenderer& AddMesh(engine::SceneObject& o, std::shared_ptr<const engine::Mesh> mesh,
                              engine::vec4 color, engine::TexturePtr texture = {});

// Levels, tiles, hint markers, piece, dice islands, die, reading zone.
[[nodiscard]] BoardParts BuildBoard(const Roots& roots);
[[nodiscard]] CameraParts BuildCameras(const Roots& roots, const BoardParts& board);
[[nodiscard]] SceneryParts BuildScenery(const Roots& roots, const BoardParts& board);
[[nodiscard]] HudParts BuildHud(const Roots& roots, const BoardParts& board,
                                const SceneryParts& scenery);
void BuildPopups(const Roots& roots, const HudParts& hud);

} // namespace game::gameplay

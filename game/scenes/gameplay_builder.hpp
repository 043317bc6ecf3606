#pragma once
// The pieces of the game-play scene builder and what they hand each other. Internal to
// game/scenes.
//
// Index: orchestration and roots (gameplay_scene.cpp); levels, tiles, piece, die
// (gameplay_board_builder.cpp); heads-up display (gameplay_hud_builder.cpp); pop-ups, store,
// settings, hint pop-up, key-found panel (gameplay_popups_builder.cpp); cameras and scenery
// (gameplay_world_builder.cpp).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/ui/ui_elements.hpp"
#include "game/scenes/level_content.hpp"

namespace game {
class EnergyContainer;
class GameController;
class Player;
class RollingDice;
class UiManager;
class SoundManager;
} // namespace game

namespace game::gameplay {

struct Build {
  Build(engine::Engine& e, const GameContent& c) : engine(e), content(c) {}

  engine::Engine& engine;
  const GameContent& content;

  GameController* controller = nullptr;
  UiManager* ui = nullptr;
  EnergyContainer* energy = nullptr;
  Player* player = nullptr;
  RollingDice* dice = nullptr;
  engine::Camera* camera = nullptr;
  SoundManager* sound = nullptr; // only when this scene brought the manager
  // The key and exit-door tiles of each level, for the hint markers.
  std::vector<engine::SceneObject*> keyTiles;
  std::vector<engine::SceneObject*> exitDoorTiles;
  // The display's control that opens the hint pop-up (bound once the pop-up exists).
  engine::Button* hintPopupButton = nullptr;
};

// Sort orders of the root canvases: pop-ups above the display.
inline constexpr int kHudSortOrder = 0;
inline constexpr int kPopupSortOrder = 10;

// A renderer of `mesh` on `o` with a material of its own, named after the object.
engine::MeshRenderer& AddMesh(engine::SceneObject& o, std::shared_ptr<const engine::Mesh> mesh,
                              engine::vec4 color, engine::TexturePtr texture = {});

void BuildCameras(Build& b);
void BuildBoard(Build& b); // levels, tiles, piece, dice islands, die, reading zone
void BuildScenery(Build& b);
void BuildHud(Build& b);
void BuildPopups(Build& b);
void BuildHintMarkers(Build& b);

} // namespace game::gameplay

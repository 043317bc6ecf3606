/*
 * Builds the still parts of the menu's 3D picture and then hands them to the component that moves
 * them. BuildMenuBackdrop places the camera and the sea as separate objects, then a board object
 * that carries the island, twelve tiles and the die as children. MenuBackdropMotion goes on the
 * board last, because it needs the addresses of the board, the die and the sea's WaterMovement.
 * Positions below the board are local to it, so moving or turning the board takes the whole group
 * along.
 */
#include "game/scenes/menu_backdrop_builder.hpp"

#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "engine/render/camera.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "game/frontend/menu_backdrop.hpp"
#include "game/scenery/water_movement.hpp"
#include "game/scenes/scene_art.hpp"

namespace game {

namespace {

using engine::vec3;
using engine::vec4;

// The camera looks past the board's centre so that the ring shows between the logo and the
// menu's card.
constexpr vec3 kCameraPosition{0.0f, 16.0f, 19.0f};
// Seen from the camera this point lies about 47 degrees down and the board's centre about 40, so
// the board sits above the middle of the picture.
constexpr vec3 kCameraTarget{0.0f, -4.6f, 0.0f};
constexpr float kRingRadius = 3.4f;
// Tiles are not turned to follow the ring. Twelve on a radius of 3.4 have centres 1.76 apart,
// which keeps squares of 1.2 from overlapping at any angle; a longer ring or bigger tiles need
// this checked again.
constexpr float kTileSize = 1.2f;

// A ring that reads as a level: start, key, door and a mix of the other kinds.
constexpr std::array kRing{TileType::START_TILE, TileType::CLUE, TileType::REWARD,
                           TileType::PUNISHMENT, TileType::CLUE, TileType::KEY,
                           TileType::REWARD,     TileType::CLUE, TileType::PUNISHMENT,
                           TileType::REWARD,     TileType::CLUE, TileType::EXITDOOR};

void AddMesh(engine::SceneObject& o, std::shared_ptr<const engine::Mesh> mesh, vec4 color,
             engine::TexturePtr texture = {}) {
  auto& r = o.AddComponent<engine::MeshRenderer>();
  r.mesh = std::move(mesh);
  r.SetSharedMaterial(engine::MakeMaterial(o.name(), color, std::move(texture)));
}

void BuildCamera(engine::Engine& engine) {
  engine::SceneObject& o = engine.CreateObject("MenuCamera");
  o.localPosition = kCameraPosition;
  // quatLookAt needs a unit direction that is not parallel to the up vector, so the camera must
  // not be placed straight above its target.
  o.localRotation =
      glm::quatLookAt(glm::normalize(kCameraTarget - kCameraPosition), vec3(0.0f, 1.0f, 0.0f));
  auto& camera = o.AddComponent<engine::Camera>();
  camera.isMain = true;
  camera.fieldOfView = 50.0f;
}

WaterMovement& BuildSea(engine::Engine& engine) {
  engine::SceneObject& sea = engine.CreateObject("MenuSea");
  sea.localPosition = vec3(0.0f, -1.4f, 0.0f);
  AddMesh(sea, engine::meshes::Plane({120.0f, 120.0f}, {12.0f, 12.0f}), {0.25f, 0.55f, 0.85f, 1.0f},
          scene_art::SurfaceTexture(scene_art::Surface::Water));
  return sea.AddComponent<WaterMovement>();
}

engine::SceneObject& BuildBoard(engine::Engine& engine) {
  engine::SceneObject& board = engine.CreateObject("MenuBoard");
  engine::SceneObject& island = board.CreateChild("MenuIsland");
  island.localPosition = vec3(0.0f, -0.8f, 0.0f);
  // The radius comes to 4.5, while the farthest tile corner lies about 4.23 from the centre, so a
  // rim of island stays visible around the ring.
  AddMesh(island, engine::meshes::Cylinder(kRingRadius + 1.1f, 0.8f), {0.86f, 0.76f, 0.52f, 1.0f},
          scene_art::SurfaceTexture(scene_art::Surface::Island));
  for (size_t i = 0; i < kRing.size(); ++i) {
    // A full turn split evenly, starting at +z, the camera's side: tile 0 is at z 3.4, and tile 3,
    // at 90 degrees, is at x 3.4.
    const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(kRing.size());
    engine::SceneObject& tile = board.CreateChild("MenuTile" + std::to_string(i + 1));
    tile.localPosition = vec3(kRingRadius * std::sin(a), -0.25f, kRingRadius * std::cos(a));
    AddMesh(tile, engine::meshes::Box({kTileSize, 0.3f, kTileSize}),
            scene_art::TileColor(kRing[i]));
  }
  return board;
}

engine::SceneObject& BuildDie(engine::SceneObject& board) {
  engine::SceneObject& die = board.CreateChild("MenuDie");
  die.localPosition = vec3(0.0f, 0.9f, 0.0f);
  die.SetLocalEulerAngles(vec3(18.0f, 30.0f, 12.0f));
  // Opposite faces add up to seven (3+4, 5+2, 1+6), as on a real die, and the five is on top
  // before the tilt.
  AddMesh(die, scene_art::DieMesh(1.2f, {3, 4, 5, 2, 1, 6}), {0.97f, 0.97f, 0.95f, 1.0f},
          scene_art::DieFacesTexture());
  return die;
}

} // namespace

void BuildMenuBackdrop(engine::Engine& engine) {
  BuildCamera(engine);
  WaterMovement& sea = BuildSea(engine);
  engine::SceneObject& board = BuildBoard(engine);
  engine::SceneObject& die = BuildDie(board);
  auto& motion = board.AddComponent<MenuBackdropMotion>();
  motion.board = &board;
  motion.die = &die;
  motion.sea = &sea;
}

} // namespace game

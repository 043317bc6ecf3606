// The cameras that film the board and the scenery around it.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/anim/animator.hpp"
#include "engine/camera/virtual_camera.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "game/board/game_controller.hpp"
#include "game/board/player.hpp"
#include "game/board/rolling_dice.hpp"
#include "game/content/level_content.hpp"
#include "game/scenery/board_framing.hpp"
#include "game/scenery/camera_shake.hpp"
#include "game/scenery/explode_ice.hpp"
#include "game/scenery/face_travel.hpp"
#include "game/scenery/scenery_haze.hpp"
#include "game/scenery/virtual_camera_manager.hpp"
#include "game/scenery/water_movement.hpp"
#include "game/scenery/way_point_follower.hpp"
#include "game/scenes/gameplay_builder.hpp"
#include "game/scenes/scene_art.hpp"
#include "game/ui/popups.hpp"
#include "game/ui/ui_manager.hpp"

namespace game::gameplay {

namespace {

// The environment camera looks down on the whole ring from in front of the start tile; its
// place is the board framing's, so the ring fills the room between the display bars.
constexpr engine::vec3 kEnvironmentCameraPosition{0.0f, 24.0f, 17.0f};
constexpr engine::vec3 kBoardCentre{0.0f, 0.0f, 1.0f};
constexpr engine::vec3 kPlayerCameraOffset{0.0f, 5.0f, 6.5f};
constexpr engine::vec3 kLevelTwoPlayerCameraOffset{0.0f, 7.0f, 8.0f};
constexpr int kPieceCameraPriority = 10; // outranks the environment camera until switched
constexpr int kEnvironmentCameraPriority = 5;

// The sea runs on to the horizon at every screen shape: past the board a haze sets in that is
// all but complete long before the sea's rim, however far back the camera stands.
constexpr float kSeaSize = 1200.0f;
constexpr float kSeaTileSize = 10.0f;     // units a repeat of the water's texture covers
constexpr float kHazeClearBeyond = 14.0f; // past the board's centre: the ring stays clear
constexpr float kHazeDepth = 80.0f;
constexpr float kFarClip = 1500.0f;
// The lagoon's lighter water round the ring, fading into the sea over its outer half.
constexpr engine::vec2 kLagoonSize{44.0f, 48.0f};
constexpr float kLagoonEdgeFade = 0.5f;
// The scenery that moves keeps this far outside the ring, beyond its own size.
constexpr float kSceneryMargin = 1.2f;
constexpr float kBoatHalfLength = 1.6f;
constexpr float kGullScale = 1.4f;
constexpr float kGullHalfSpan = 1.05f * kGullScale; // a wing's tip from the body
constexpr float kFrostEdgeFade = 0.2f;
constexpr float kFrostHeight = 0.26f; // over the slabs, their markers and labels
// The land behind the board, from its shore line to its farthest hills.
constexpr float kShoreDistance = 27.0f; // from the board's centre
constexpr float kShoreWidth = 160.0f;
constexpr float kShoreDepth = 70.0f;

// The land behind the board: a height field rising from under the water into rolling hills,
// `depth` deep and `width` wide, its front edge along z = 0 and the land towards -z. Where it
// rises out of the water the shore line winds; its far hills go pale in the haze.
float ShoreHeight(float x, float d) {
  // Coves and points: the shore line winds a few units in and out.
  const float cove = 3.0f * std::sin(0.07f * x) + 1.5f * std::sin(0.19f * x + 1.0f);
  const float rise = std::clamp((d - cove) / 7.0f, 0.0f, 1.0f);
  const float roll = 0.5f + 0.28f * std::sin(0.09f * x + 0.04f * d) +
                     0.14f * std::sin(0.23f * x - 0.11f * d + 1.3f) +
                     0.08f * std::sin(0.51f * x + 0.3f * d + 2.1f);
  return -0.6f + rise * rise * (0.9f + 0.07f * d + (1.0f + 0.10f * d) * roll);
}

std::shared_ptr<const engine::Mesh> ShoreMesh(float width, float depth) {
  auto m = std::make_shared<engine::Mesh>();
  m->name = "shore";
  constexpr int kAcross = 96;
  constexpr int kDeep = 40;
  constexpr float kUvUnit = 6.0f; // units a repeat of the grass covers
  auto at = [&](int i, int j) {
    const float x = (static_cast<float>(i) / kAcross - 0.5f) * width;
    const float d = depth * static_cast<float>(j) / kDeep;
    return engine::vec3(x, ShoreHeight(x, d), -d);
  };
  for (int j = 0; j <= kDeep; ++j) {
    for (int i = 0; i <= kAcross; ++i) {
      const engine::vec3 p = at(i, j);
      const float e = 0.5f;
      const float dx = ShoreHeight(p.x + e, -p.z) - ShoreHeight(p.x - e, -p.z);
      const float dd = ShoreHeight(p.x, -p.z + e) - ShoreHeight(p.x, -p.z - e);
      const engine::vec3 normal = glm::normalize(engine::vec3(-dx, 2.0f * e, dd));
      m->vertices.push_back({p, normal, {p.x / kUvUnit, p.z / kUvUnit}});
    }
  }
  const auto row = static_cast<uint32_t>(kAcross + 1);
  for (uint32_t j = 0; j < kDeep; ++j) {
    for (uint32_t i = 0; i < kAcross; ++i) {
      const uint32_t a = j * row + i;
      m->indices.insert(m->indices.end(), {a, a + 1, a + row, a + 1, a + row + 1, a + row});
    }
  }
  m->ComputeBounds();
  return m;
}

// The frost of a lock or the freeze: a sheet of ice over the board alone (the ring and the die's
// island), see-through so every tile still reads, fading at its rim into the water; the display
// over the board stays clear of it.
engine::SceneObject& BuildFrost(engine::Engine& engine, float reach) {
  engine::SceneObject& frost = engine.CreateObject("FreezingEffect");
  frost.localPosition = engine::vec3(0.0f, kFrostHeight, 0.0f);
  // Whole over every tile; its rim fades beyond them.
  const float size = 2.0f * (reach + 0.5f) / (1.0f - kFrostEdgeFade);
  engine::Material& ice =
      AddMesh(frost, engine::meshes::Plane(engine::vec2(size), engine::vec2(size / 6.0f)),
              {0.88f, 0.96f, 1.0f, 0.45f}, scene_art::SurfaceTexture(scene_art::Surface::Ice))
          .material();
  ice.transparent = true;
  ice.edgeFade = kFrostEdgeFade;
  ice.emission = 0.25f;
  frost.SetActive(false);
  return frost;
}

// The far shore; it shows when play starts. Its land is the same at every level: made once and
// shared by every scene that shows it (on any thread: the mesh is never changed once made).
engine::SceneObject& BuildShore(engine::Engine& engine) {
  static const std::shared_ptr<const engine::Mesh> land = ShoreMesh(kShoreWidth, kShoreDepth);
  engine::SceneObject& shore = engine.CreateObject("LevelOneBg");
  shore.localPosition = engine::vec3(0.0f, kLagoonHeight, -kShoreDistance);
  AddMesh(shore, land, {0.42f, 0.62f, 0.40f, 1.0f},
          scene_art::SurfaceTexture(scene_art::Surface::Grass));
  shore.SetActive(false);
  return shore;
}

engine::quat LookRotation(engine::vec3 from, engine::vec3 to) {
  return glm::quatLookAt(glm::normalize(to - from), engine::vec3(0.0f, 1.0f, 0.0f));
}

engine::VirtualCamera& PieceCamera(engine::SceneObject& rig, const char* name,
                                   engine::SceneObject& piece, engine::vec3 offset) {
  engine::SceneObject& o = rig.CreateChild(name);
  auto& cam = o.AddComponent<engine::VirtualCamera>();
  cam.priority = kPieceCameraPriority;
  cam.follow = &piece;
  cam.followOffset = offset;
  cam.lookAt = &piece;
  cam.lens.fieldOfView = 55.0f;
  return cam;
}

engine::SceneObject& Follower(engine::SceneObject& root, const char* name,
                              std::vector<engine::vec3> route) {
  engine::SceneObject& routeObject = root.CreateChild(std::string(name) + "Route");
  engine::SceneObject& mover = root.CreateChild(name);
  mover.localPosition = route.front();
  auto& follower = mover.AddComponent<WayPointFollower>();
  for (size_t i = 0; i < route.size(); ++i) {
    engine::SceneObject& point = routeObject.CreateChild("WayPoint" + std::to_string(i + 1));
    point.localPosition = route[i];
    follower.Waypoints.push_back(&point);
  }
  mover.AddComponent<FaceTravel>();
  return mover;
}

// How far the ring reaches from the board's middle: the farthest tile of any level, to its
// corners. The scenery's routes keep outside it.
float RingReach(const GameContent& content) {
  float reach = 0.0f;
  for (const LevelContent& level : content.levels) {
    for (const TileContent& tile : level.tiles)
      reach = std::max(reach, glm::length(tile.position.value_or(engine::vec2(0.0f))));
  }
  return reach + 0.5f * glm::length(engine::vec2(kTileSize.x, kTileSize.z));
}

// A closed route round the board at `height`: way points on an ellipse about `centre` whose
// straight legs, which cut inside it, come no nearer than `clear` (radii in x and z).
std::vector<engine::vec3> LoopRoute(engine::vec2 centre, engine::vec2 clear, float height,
                                    int points, bool clockwise) {
  const float outward = 1.0f / std::cos(glm::pi<float>() / static_cast<float>(points));
  std::vector<engine::vec3> route;
  for (int i = 0; i < points; ++i) {
    const float a =
        glm::two_pi<float>() * static_cast<float>(clockwise ? -i : i) / static_cast<float>(points);
    route.push_back({centre.x + clear.x * outward * std::cos(a), height,
                     centre.y + clear.y * outward * std::sin(a)});
  }
  return route;
}

// Where a point at `height` over the water seems to lie on the board, seen from the camera's
// direction: nearer the top of the view. A gull's route is laid round the ring as it looks.
float ApparentShift(float height) {
  const engine::vec3 look = kBoardCentre - kEnvironmentCameraPosition;
  return height * glm::length(engine::vec2(look.x, look.z)) / -look.y;
}

// A fishing boat that rides the lagoon round the outside of the ring: its hull crosses the
// water line, so no face of it lies in the water's plane.
void BuildBoat(engine::SceneObject& root, float reach) {
  const float deckAboveWater = 0.3f; // of its 0.5 high hull
  const float y = kLagoonHeight + deckAboveWater - 0.25f;
  const float clear = reach + kBoatHalfLength + kSceneryMargin;
  engine::SceneObject& boat =
      Follower(root, "Boat", LoopRoute({0.0f, 0.0f}, {clear, clear + 2.0f}, y, 12, false));
  AddMesh(boat, scene_art::BoatMesh(), {0.62f, 0.36f, 0.20f, 1.0f},
          scene_art::SurfaceTexture(scene_art::Surface::Wood));
  engine::SceneObject& sail = boat.CreateChild("Sail");
  AddMesh(sail, scene_art::SailMesh(), {0.97f, 0.95f, 0.88f, 1.0f});
}

// A gull gliding round the board outside the ring as it looks from the camera, its two wings
// beating about its body's axis.
void BuildBird(engine::SceneObject& root, const char* name, float reach, float height,
               engine::vec2 extra, bool clockwise, float beatRate) {
  const float clear = reach + kGullHalfSpan + kSceneryMargin;
  engine::SceneObject& bird =
      Follower(root, name,
               LoopRoute({0.0f, ApparentShift(height)}, engine::vec2(clear) + extra, height,
                         clockwise ? 10 : 12, clockwise));
  bird.localScale = engine::vec3(kGullScale);
  const engine::vec4 white{0.96f, 0.96f, 0.94f, 1.0f};
  AddMesh(bird, scene_art::BirdBodyMesh(), white);
  for (float side : {1.0f, -1.0f}) {
    engine::SceneObject& wing = bird.CreateChild(side > 0.0f ? "LeftWing" : "RightWing");
    wing.localScale = engine::vec3(side, 1.0f, 1.0f); // the right wing is the left one mirrored
    AddMesh(wing, scene_art::BirdWingMesh(), white);
    engine::Pose beat;
    beat.motion = engine::PoseMotion::Bob;
    beat.sway = 32.0f;
    beat.rate = beatRate;
    beat.axis = engine::vec3(0.0f, 0.0f, 1.0f);
    wing.AddComponent<engine::Animator>().poses = {beat};
  }
}

} // namespace

CameraParts BuildCameras(const Roots& r, const BoardParts& board) {
  engine::SceneObject& main = r.engine.CreateObject("Main Camera");
  main.localPosition = kEnvironmentCameraPosition;
  main.localRotation = LookRotation(kEnvironmentCameraPosition, kBoardCentre);
  auto& camera = main.AddComponent<engine::Camera>();
  camera.isMain = true;
  camera.farClip = kFarClip;

  auto& brain = main.AddComponent<engine::CameraBrain>();
  brain.blendTime = r.content.tuning.cameraBlendTime;
  main.AddComponent<CameraShake>(); // after the brain: it shakes where the brain put the camera
  auto& haze = main.AddComponent<SceneryHaze>(); // after the brain too: it reads where it is
  haze.boardCentre = kBoardCentre;
  haze.clearBeyond = kHazeClearBeyond;
  haze.depth = kHazeDepth;

  engine::SceneObject& rig = r.engine.CreateObject("VirtualCameras");
  engine::SceneObject& piece = board.player.gameObject();
  engine::VirtualCamera& playerCamera =
      PieceCamera(rig, "PlayerCamera", piece, kPlayerCameraOffset);
  // It keeps this direction; the board framing finds its place on every screen shape.
  engine::SceneObject& environment = rig.CreateChild("EnvironmentCamera");
  environment.localPosition = kEnvironmentCameraPosition;
  environment.localRotation = LookRotation(kEnvironmentCameraPosition, kBoardCentre);
  auto& environmentCamera = environment.AddComponent<engine::VirtualCamera>();
  environmentCamera.priority = kEnvironmentCameraPriority;
  engine::VirtualCamera& levelTwo =
      PieceCamera(rig, "LevelTwoPlayerCam", piece, kLevelTwoPlayerCameraOffset);
  levelTwo.gameObject().SetActive(false); // levels 4 to 6 switch it on

  engine::SceneObject& managerObject = rig.CreateChild("CameraManager");
  auto& manager = managerObject.AddComponent<VirtualCameraManager>();
  manager.playerCamera = &playerCamera;
  manager.environmentCamera = &environmentCamera;
  manager.levelTwoPlayerCam = &levelTwo;
  auto& settings = managerObject.AddComponent<CameraSettings>();
  settings.horizontalFoV = r.content.tuning.horizontalFoV;
  settings._camera = &environmentCamera;

  auto& framing = managerObject.AddComponent<BoardFraming>(); // after the lens is set
  framing.camera = &environmentCamera;
  framing.levels = r.controller.levels;
  framing.die = &board.dicePlatform; // the die rests on it; a rising die does not move the view
  framing.dieHalfSize = engine::vec3(0.5f * r.content.tuning.diceSize);
  framing.tileHalfSize = 0.5f * kTileSize;

  r.controller.cameraManager = &manager;
  r.controller.cameraSettings = &settings;
  r.ui.popups->mainCam = &camera;
  return {framing};
}

SceneryParts BuildScenery(const Roots& r, const BoardParts& board) {
  engine::SceneObject& root = r.engine.CreateObject("Scenery");

  engine::SceneObject& sea = root.CreateChild("Sea");
  sea.localPosition = engine::vec3(0.0f, -1.4f, 0.0f);
  AddMesh(sea, engine::meshes::Plane(engine::vec2(kSeaSize), engine::vec2(kSeaSize / kSeaTileSize)),
          {0.25f, 0.55f, 0.85f, 1.0f}, scene_art::SurfaceTexture(scene_art::Surface::Water));
  sea.AddComponent<WaterMovement>();
  engine::SceneObject& lagoon = root.CreateChild("Lagoon");
  lagoon.localPosition = engine::vec3(0.0f, kLagoonHeight, 0.0f);
  AddMesh(lagoon, engine::meshes::Plane(kLagoonSize, kLagoonSize / 7.5f),
          {0.30f, 0.70f, 0.85f, 0.8f}, scene_art::SurfaceTexture(scene_art::Surface::Water))
      .material()
      .edgeFade = kLagoonEdgeFade;
  lagoon.AddComponent<WaterMovement>();

  // The boat and the gulls keep out of play: round the ring, never over a tile or the piece.
  const float reach = RingReach(r.content);
  BuildBoat(root, reach);
  BuildBird(root, "Bird", reach, 4.5f, {0.0f, 0.0f}, false, 9.0f);
  BuildBird(root, "SecondBird", reach, 6.0f, {1.0f, 2.5f}, true, 10.5f);

  r.controller.levelOneBg = &BuildShore(r.engine);

  // The ice that locks the die during the freeze penalty, round the die where it rests; it
  // shatters after 15 seconds.
  engine::SceneObject& ice = r.engine.CreateObject("IceExploder");
  ice.localPosition = board.dice.gameObject().WorldPosition();
  AddMesh(ice, engine::meshes::Box(engine::vec3(r.content.tuning.diceSize * 1.5f)),
          {0.75f, 0.92f, 1.0f, 0.6f}, scene_art::SurfaceTexture(scene_art::Surface::Ice))
      .material()
      .transparent = true;
  auto& exploder = ice.AddComponent<ExplodeIce>();
  ice.SetActive(false);
  r.ui.IceExploder = &ice;
  return {exploder, BuildFrost(r.engine, reach)};
}

} // namespace game::gameplay

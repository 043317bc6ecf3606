// The board: every level's ring of tiles, the piece, the dice islands, the die on its platform
// and the reading zone under it.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/animator.hpp"
#include "engine/fx/particle_effect.hpp"
#include "engine/input/key_shortcut.hpp"
#include "engine/nav/path_agent.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/ui/spoken_name.hpp"
#include "game/audio/effects_mix.hpp"
#include "game/audio/sound_manager.hpp"
#include "game/board/die_faces.hpp"
#include "game/board/die_squash.hpp"
#include "game/board/game_controller.hpp"
#include "game/board/level.hpp"
#include "game/board/piece_hop.hpp"
#include "game/board/player.hpp"
#include "game/board/rolling_dice.hpp"
#include "game/board/tile.hpp"
#include "game/board/tile_kinds.hpp"
#include "game/scenery/blob_shadow.hpp"
#include "game/scenes/gameplay_builder.hpp"
#include "game/scenes/scene_art.hpp"
#include "game/ui/hints.hpp"
#include "game/ui/ui_manager.hpp"

namespace game::gameplay {

namespace {

constexpr float kMarkerLift = 0.175f;   // the used marker lies on the slab, its base just above
constexpr float kRestingHeight = 0.01f; // where the die rests on its platform
constexpr int kLevelsWithIslands = 6;
constexpr float kMarkerThickness = 0.04f;
constexpr float kMarkerTop = kMarkerLift + 0.5f * kMarkerThickness;
// Shadows lie this far above the ground they fall on, their discs this far above each other:
// apart enough for the depth buffer to tell them from the ground.
constexpr float kShadowLift = 0.006f;
constexpr float kShadowLayer = 0.006f;
constexpr float kDieClearance = 0.02f; // between the plate and the resting die's lowest face

std::string TwoDigits(size_t i) {
  return (i < 10 ? "0" : "") + std::to_string(i);
}

// What a tile's label shows: a picture of its kind, with a caption under it where a word says
// more than the picture.
struct TileLabel {
  std::string_view caption;
  std::string_view picture;
};

TileLabel TileLabelOf(TileType kind) {
  return {KindOf(kind).caption, KindOf(kind).picture};
}

engine::vec2 PositionOf(const TileContent& content) {
  return content.position.value_or(engine::vec2(0.0f));
}

// A tile turns to run along the ring, from the tile before it towards the one after it: square
// slabs laid square to the world would cover each other's corners where the ring bends.
float YawAlongRing(const std::vector<TileContent>& tiles, size_t index) {
  const size_t n = tiles.size();
  const engine::vec2 along =
      PositionOf(tiles[(index + 1) % n]) - PositionOf(tiles[(index + n - 1) % n]);
  if (glm::length(along) < 1e-4f)
    return 0.0f;
  return glm::degrees(std::atan2(along.x, along.y));
}

Tile& BuildTile(engine::SceneObject& levelRoot, const std::vector<TileContent>& tiles,
                size_t index) {
  const TileContent& content = tiles[index];
  engine::SceneObject& o = levelRoot.CreateChild("Tile" + TwoDigits(index));
  const engine::vec2 p = PositionOf(content);
  o.localPosition = engine::vec3(p.x, 0.0f, p.y);
  o.SetLocalEulerAngles(engine::vec3(0.0f, YawAlongRing(tiles, index), 0.0f));
  const scene_art::TileLook look =
      scene_art::TileLookOf(content.kind, content.punishment, content.texture);
  engine::MeshRenderer& slab = AddMesh(o, engine::meshes::Box(kTileSize), look.color, look.texture);
  if (look.emission > 0.0f)
    slab.material().emission = look.emission;

  // First child: the used-marker overlay; its own first child carries the renderer that
  // takes the lock material of the tile's kind.
  engine::SceneObject& marker = o.CreateChild("UsedMarker");
  marker.localPosition = engine::vec3(0.0f, kMarkerLift, 0.0f);
  marker.SetActive(false);
  engine::SceneObject& markerMesh = marker.CreateChild("MarkerMesh");
  AddMesh(markerMesh, engine::meshes::Box({1.6f, kMarkerThickness, 1.6f}),
          {0.3f, 0.3f, 0.3f, 1.0f});

  engine::SceneObject& label = o.CreateChild("Label");
  label.localPosition = engine::vec3(0.0f, 0.2f, 0.0f);
  const TileLabel caption = TileLabelOf(content.kind);
  if (!caption.picture.empty()) {
    auto& picture = label.AddComponent<engine::Image>();
    picture.sprite = scene_art::SpriteNamed(caption.picture);
    picture.raycastTarget = false;
  }
  auto& text = label.AddComponent<engine::Text>();
  text.SetText(caption.caption);

  auto& tile = o.AddComponent<Tile>();
  tile.tileType = content.kind;
  tile.rewardType = content.reward;
  tile.punishmentType = content.punishment;
  tile.textureType = content.texture;
  tile.clueText = content.clue;
  tile.tileLabel = &text;
  return tile;
}

// The key and exit-door tiles of each level (null where a level has none), for the hint markers.
struct GoalTiles {
  std::vector<engine::SceneObject*> key;
  std::vector<engine::SceneObject*> exitDoor;
};

GoalTiles BuildLevels(const Roots& r) {
  engine::SceneObject& root = r.engine.CreateObject("Levels");
  const auto& levels = r.content.levels;
  GoalTiles goals;
  goals.key.assign(levels.size(), nullptr);
  goals.exitDoor.assign(levels.size(), nullptr);
  for (size_t li = 0; li < levels.size(); ++li) {
    // Levels stay hidden until the controller activates the one being played.
    engine::SceneObject& levelObject = root.CreateChild("Level" + std::to_string(li + 1));
    levelObject.SetActive(false);
    auto& level = levelObject.AddComponent<Level>();
    level.displayName = levels[li].name;
    level.plan = levels[li].plan.value_or(DefaultPlan(static_cast<int>(li)));
    for (size_t ti = 0; ti < levels[li].tiles.size(); ++ti) {
      Tile& tile = BuildTile(levelObject, levels[li].tiles, ti);
      level.tiles.push_back(&tile);
      if (tile.tileType == TileType::KEY)
        goals.key[li] = &tile.gameObject();
      if (tile.tileType == TileType::EXITDOOR)
        goals.exitDoor[li] = &tile.gameObject();
    }
    r.controller.levels.push_back(&level);
  }
  return goals;
}

// A soft round shadow: three faint discs, each smaller and a hair higher than the last, so
// it darkens towards the middle. It follows `caster` over the ground at `groundHeight`.
void BuildBlobShadow(engine::SceneObject& parent, const char* name, engine::SceneObject& caster,
                     float groundHeight, float radius) {
  engine::SceneObject& shadow = parent.CreateChild(name);
  auto& blob = shadow.AddComponent<BlobShadow>();
  blob.caster = &caster;
  blob.groundHeight = groundHeight;
  blob.restingHeight = caster.WorldPosition().y;
  blob.radius = radius;
  shadow.localScale = engine::vec3(radius);
  shadow.SetWorldPosition(
      engine::vec3(caster.WorldPosition().x, groundHeight, caster.WorldPosition().z));
  constexpr float kSizes[3] = {1.0f, 0.78f, 0.55f};
  for (int i = 0; i < 3; ++i) {
    engine::SceneObject& disc = shadow.CreateChild("ShadowDisc" + std::to_string(i + 1));
    disc.localPosition.y = kShadowLayer * static_cast<float>(i);
    disc.localScale = engine::vec3(kSizes[i], 1.0f, kSizes[i]);
    AddMesh(disc, scene_art::DiscMesh(), {0.05f, 0.08f, 0.12f, 0.2f}).material().transparent = true;
  }
}

// The piece's poses: a fall (tip over, lie, stand up) each time it falls, a hop with a sway
// while it walks, a slow breath otherwise.
std::vector<engine::Pose> PiecePoses() {
  engine::Pose fall;
  fall.cue = engine::PoseCue::OnTrigger;
  fall.parameter = "IsFall";
  fall.motion = engine::PoseMotion::Tilt;
  fall.amount = -85.0f;
  fall.axis = engine::vec3(1.0f, 0.0f, 0.0f);
  fall.tipped = 0.35;
  fall.rising = 1.4;
  fall.upright = 1.8;
  engine::Pose walk;
  walk.cue = engine::PoseCue::WhileBool;
  walk.parameter = "IsMove";
  walk.motion = engine::PoseMotion::Bob;
  walk.amount = 0.0f; // the hop from tile to tile lifts the piece (PieceHop)
  walk.sway = 6.0f;
  walk.rate = 11.0f;
  engine::Pose idle;
  idle.motion = engine::PoseMotion::Breathe;
  idle.amount = 0.025f;
  idle.rate = 2.4f;
  return {fall, walk, idle};
}

engine::ParticleEffect& Effect(engine::SceneObject& piece, const char* name, engine::vec4 color) {
  engine::SceneObject& o = piece.CreateChild(name);
  auto& fx = o.AddComponent<engine::ParticleEffect>();
  fx.color = color;
  return fx;
}

Player& BuildPlayer(const Roots& r) {
  engine::SceneObject& o = r.engine.CreateObject("Player");
  auto& agent = o.AddComponent<engine::PathAgent>();
  agent.speed = r.content.tuning.playerSpeed;
  agent.angularSpeed = r.content.tuning.playerAngularSpeed;
  agent.stoppingDistance = 0.0f;
  auto& animator = o.AddComponent<engine::Animator>();
  animator.SetBool("IsIdle", true);
  animator.poses = PiecePoses();

  engine::SceneObject& body = o.CreateChild("Body");
  body.localPosition = engine::vec3(0.0f, 0.8f, 0.0f);
  AddMesh(body, engine::meshes::Cylinder(0.4f, 1.0f), {0.90f, 0.25f, 0.30f, 1.0f});
  engine::SceneObject& head = body.CreateChild("Head");
  head.localPosition = engine::vec3(0.0f, 0.75f, 0.0f);
  AddMesh(head, engine::meshes::Sphere(0.32f), {0.98f, 0.85f, 0.70f, 1.0f});

  auto& player = o.AddComponent<Player>();
  player.playerAnimation = &animator;
  for (int i = 0; i < 3; ++i) {
    player.lockTilesMaterials.push_back(
        engine::MakeMaterial("UsedTile" + std::to_string(i), scene_art::UsedMarkerColor(i)));
  }
  player.MudEffect = &Effect(o, "MudEffect", {0.45f, 0.30f, 0.15f, 1.0f});
  player.WaterEffect = &Effect(o, "WaterEffect", {0.35f, 0.60f, 0.95f, 1.0f});
  player.RockEffect = &Effect(o, "RockEffect", {0.55f, 0.55f, 0.55f, 1.0f});
  player.LavaEffect = &Effect(o, "LavaEffect", {1.00f, 0.40f, 0.10f, 1.0f});
  player.GrassEffect = &Effect(o, "GrassEffect", {0.35f, 0.80f, 0.30f, 1.0f});
  auto& hop = o.AddComponent<PieceHop>();
  hop.body = &body;
  r.controller.player = &player;
  // Over the used marker too, which lies on the slab; wider than the tile's badge, which is
  // drawn over it.
  BuildBlobShadow(r.engine.CreateObject("PieceShadow"), "Shadow", o, kMarkerTop + kShadowLift,
                  0.95f);
  return player;
}

scene_art::DieFaceCounts DieFaceCounts() {
  scene_art::DieFaceCounts counts{};
  for (const DieFace& f : kDieFaces)
    counts[static_cast<size_t>(scene_art::FaceIndex(-f.normal))] = f.steps;
  return counts;
}

// A face collider: a thin trigger on the face whose outward normal is `normal` (die space).
void BuildFace(engine::SceneObject& die, const char* name, engine::vec3 normal, float size) {
  engine::SceneObject& face = die.CreateChild(name);
  auto& c = face.AddComponent<engine::BoxCollider>();
  c.isTrigger = true;
  c.center = normal * (0.45f * size);
  const engine::vec3 across(0.5f * size);
  const engine::vec3 thin(0.1f * size);
  c.size = glm::mix(across, thin, glm::abs(normal));
}

RollingDice& BuildDie(const Roots& r, engine::SceneObject& platform) {
  const float s = r.content.tuning.diceSize;
  engine::SceneObject& o = platform.CreateChild("Dice");
  o.localPosition = engine::vec3(0.0f, kRestingHeight, 0.0f);
  AddMesh(o, scene_art::DieMesh(s, DieFaceCounts()), {0.97f, 0.97f, 0.95f, 1.0f},
          scene_art::DieFacesTexture());
  o.AddComponent<engine::RigidBody>();
  auto& solid = o.AddComponent<engine::BoxCollider>(); // what a tap hits
  solid.size = engine::vec3(s);
  o.AddComponent<engine::KeyShortcut>().key = engine::Key::Space; // the roll key taps the die
  o.AddComponent<engine::SpokenName>("Roll the die"); // and so does the page's button of it
  auto& audio = o.AddComponent<engine::AudioSource>();
  audio.gain = kEffectsGain;
  ShareEffectsHeadroom(audio); // with the sound manager's effects

  for (const DieFace& f : kDieFaces)
    BuildFace(o, f.name, f.normal, s);

  // The puff of a landing leaves the platform around the die's foot.
  engine::SceneObject& dust = platform.CreateChild("DieDust");
  dust.localPosition = engine::vec3(0.0f, kRestingHeight - 0.5f * s, 0.0f);
  auto& puff = dust.AddComponent<engine::ParticleEffect>();
  puff.color = {0.85f, 0.78f, 0.62f, 1.0f};
  puff.burstCount = 14;
  puff.speed = 1.6f;
  puff.duration = 0.5f;
  o.AddComponent<DieSquash>().dust = &puff;

  auto& dice = o.AddComponent<RollingDice>();
  dice.dicePlatform = &platform;
  dice.pos = r.content.tuning.dicePos;
  dice.audioSource = &audio;
  dice.diceSound = scene_art::Clip(scene_art::SoundKind::Dice, "dice_roll", 1.0f);
  // A short rattle that says the die will not roll now.
  dice.refusedSound = scene_art::Clip(scene_art::SoundKind::Dice, "dice_refused", 0.2f);
  r.controller.rollingDice = &dice;
  return dice;
}

// The reading zone reaches only the lowest face of the die resting at kRestingHeight: its top
// lies below the side faces, and the raised die (height 4) is far above it.
void BuildReadingZone(const Roots& r, engine::SceneObject& platform) {
  const float s = r.content.tuning.diceSize;
  engine::SceneObject& zone = platform.CreateChild("DiceCheckZone");
  zone.localPosition = engine::vec3(0.0f, kRestingHeight - 0.5f * s, 0.0f);
  auto& c = zone.AddComponent<engine::BoxCollider>();
  c.isTrigger = true;
  c.size = engine::vec3(0.6f * s, 0.2f * s, 0.6f * s);
  zone.AddComponent<DiceCheckZoneScript>();
}

struct DieParts {
  RollingDice& dice;
  engine::SceneObject& platform;
};

DieParts BuildDiceIslands(const Roots& r) {
  const float s = r.content.tuning.diceSize;
  engine::SceneObject& root = r.engine.CreateObject("DiceIslands");
  static constexpr engine::vec4 kIslandColors[kLevelsWithIslands] = {
      {0.45f, 0.75f, 0.35f, 1.0f}, {0.40f, 0.70f, 0.60f, 1.0f}, {0.55f, 0.70f, 0.35f, 1.0f},
      {0.75f, 0.60f, 0.40f, 1.0f}, {0.80f, 0.90f, 0.95f, 1.0f}, {0.35f, 0.25f, 0.22f, 1.0f}};
  // The island rises out of the lagoon; the plate is sunk a little into its top, and the die
  // rests just above the plate: no two of their faces share a plane.
  const float islandTop = kLagoonHeight + 0.3f;
  const float islandHeight = 0.7f;
  const float plateTop = islandTop + 0.15f;
  const float islandRadius = std::max(2.6f, 1.9f * s);
  // One island per level, however many the content has; levels after the sixth repeat the
  // six colours.
  const int islands = std::max(kLevelsWithIslands, static_cast<int>(r.content.levels.size()));
  for (int i = 0; i < islands; ++i) {
    engine::SceneObject& island = root.CreateChild("DiceLand" + std::to_string(i + 1));
    island.localPosition = engine::vec3(0.0f, islandTop - 0.5f * islandHeight, 0.0f);
    AddMesh(island, engine::meshes::Cylinder(islandRadius, islandHeight),
            kIslandColors[i % kLevelsWithIslands],
            scene_art::SurfaceTexture(scene_art::Surface::Island));
    island.SetActive(false);
    r.controller.diceLands.push_back(&island);
  }

  // The platform's origin is where the die rests: its plate lies half a die below, with room
  // between them for the die's shadow.
  const float plateBelow = 0.5f * s + kDieClearance;
  engine::SceneObject& platform = root.CreateChild("DicePlatform");
  platform.localPosition = engine::vec3(0.0f, plateTop + plateBelow, 0.0f);
  platform.SetActive(false); // shown when play is about to start
  auto& collider = platform.AddComponent<engine::BoxCollider>();
  collider.center = engine::vec3(0.0f, -plateBelow - 0.1f, 0.0f);
  collider.size = engine::vec3(1.7f * s, 0.2f, 1.7f * s);
  engine::SceneObject& plate = platform.CreateChild("Plate");
  plate.localPosition = collider.center;
  AddMesh(plate, engine::meshes::Box(collider.size), {0.55f, 0.40f, 0.28f, 1.0f},
          scene_art::SurfaceTexture(scene_art::Surface::Wood));
  RollingDice& dice = BuildDie(r, platform);
  BuildReadingZone(r, platform);
  BuildBlobShadow(platform, "DiceShadow", dice.gameObject(), plateTop + kShadowLift, 0.75f * s);
  r.controller.dicePlatform = &platform;
  return {dice, platform};
}

enum class HintTarget { Key, ExitDoor };

// What a revealed hint shows on its tile: a glowing ring round the slab that pulses, and an
// arrow above it that bounces, pointing down at the tile.
void BuildHintMarkerLook(engine::SceneObject& marker, engine::vec4 color) {
  engine::SceneObject& ring = marker.CreateChild("HintRing");
  ring.localPosition.y = kMarkerTop + 0.035f; // over the used marker, under the arrow
  ring.localScale = engine::vec3(1.25f, 1.0f, 1.25f);
  AddMesh(ring, scene_art::RingMesh(0.78f), color).material().emission = 0.8f;
  engine::Pose pulse;
  pulse.motion = engine::PoseMotion::Breathe; // the flat ring widens and narrows
  pulse.amount = 0.22f;
  pulse.rate = 6.0f;
  ring.AddComponent<engine::Animator>().poses = {pulse};

  engine::SceneObject& arrow = marker.CreateChild("HintArrow");
  arrow.localPosition.y = 1.2f;
  arrow.localScale = engine::vec3(1.5f);
  AddMesh(arrow, scene_art::ArrowMesh(), color).material().emission = 0.6f;
  engine::Pose bounce;
  bounce.motion = engine::PoseMotion::Bob;
  bounce.amount = 0.45f;
  bounce.rate = 3.2f;
  arrow.AddComponent<engine::Animator>().poses = {bounce};
}

// A marker on the key and one on the exit door of every level that sells hints, hidden until a
// hint reveals it.
void BuildHintMarkers(const Roots& r, const GoalTiles& goals) {
  const auto& levels = r.content.levels;
  r.ui.hints->keyHints.assign(levels.size(), nullptr);
  r.ui.hints->exitDoorHints.assign(levels.size(), nullptr);
  auto marker = [&](size_t levelIndex, HintTarget target) -> engine::SceneObject* {
    const bool key = target == HintTarget::Key;
    const std::vector<engine::SceneObject*>& tiles = key ? goals.key : goals.exitDoor;
    engine::SceneObject* tile = levelIndex < tiles.size() ? tiles[levelIndex] : nullptr;
    if (!tile || !tile->parent())
      return nullptr;
    engine::SceneObject& m = tile->parent()->CreateChild("Level" + std::to_string(levelIndex + 1) +
                                                         (key ? "KeyHint" : "ExitDoorHint"));
    m.localPosition = tile->localPosition;
    BuildHintMarkerLook(m, key ? engine::vec4(1.0f, 0.80f, 0.10f, 1.0f)
                               : engine::vec4(0.72f, 0.40f, 1.0f, 1.0f));
    m.SetActive(false);
    return &m;
  };
  for (size_t i = 0; i < levels.size(); ++i) {
    const HintRule hints = levels[i].plan.value_or(DefaultPlan(static_cast<int>(i))).hints;
    if (hints == HintRule::None)
      continue;
    r.ui.hints->keyHints[i] = marker(i, HintTarget::Key);
    r.ui.hints->exitDoorHints[i] = marker(i, HintTarget::ExitDoor);
  }
}

} // namespace

BoardParts BuildBoard(const Roots& r) {
  BuildHintMarkers(r, BuildLevels(r));
  Player& player = BuildPlayer(r);
  const DieParts die = BuildDiceIslands(r);
  return {player, die.dice, die.platform};
}

} // namespace game::gameplay

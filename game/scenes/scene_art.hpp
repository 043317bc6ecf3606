#pragma once
// What the game's scenes look and sound like, as engine data their builders hand to components:
// sprites with their pictures, surface textures, the die's mesh of pips, tile colours and
// sound clips with their synthesizers. Pictures, textures and sounds are recipes: a renderer or
// a sound backend makes them when it first needs them, so a run without a window makes none.
// Sprites and textures are a fixed catalogue that lives as long as the program, so components
// may keep plain pointers to sprites.
#include <array>
#include <memory>
#include <string_view>

#include "engine/audio/audio_clip.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/texture.hpp"
#include "engine/ui/ui_elements.hpp"
#include "game/board/tile_types.hpp"
#include "game/scenes/art/sound_art.hpp"

namespace game::scene_art {

// ---- sprites (art/sprite_art.cpp) ----
// A sprite of the catalogue by name ("title_reward", "star", "tile_key", ...); asserts on a name
// that is not in it.
const engine::Sprite* SpriteNamed(std::string_view name);

// ---- surfaces and the die (art/surface_art.cpp) ----
enum class Surface { Water, Grass, Lava, Rock, Mud, Wood, Island, Ice, Hills };
inline constexpr size_t kSurfaceCount = 9;
engine::TexturePtr SurfaceTexture(Surface surface);
// The texture of a tile's ground; none for TextureType::NONE.
engine::TexturePtr GroundTexture(TextureType ground);

// How a tile's slab looks: the goal tiles (start, key, exit door) in the colours of their
// kind, every other tile as its ground (green grass, blue water, brown mud, glowing red lava,
// grey rock) under the badge of its kind. The freeze penalty's water is frozen: ice.
struct TileLook {
  engine::vec4 color;
  engine::TexturePtr texture;
  float emission = 0.0f;
};
TileLook TileLookOf(TileType kind, PunishmentType punishment, TextureType ground);

// Pip counts shown on the die's six faces, in the order +x, -x, +y, -y, +z, -z (die space).
using DieFaceCounts = std::array<int, 6>;
// Index 0..5 of the face a normal points at, in that order.
int FaceIndex(engine::vec3 normal);
// The die's faces: cells of one to six pips in a 3 x 2 grid (the cell of n pips at column
// (n-1) % 3, row (n-1) / 3).
engine::TexturePtr DieFacesTexture();
// A cube of this size whose faces show `counts` from DieFacesTexture().
std::shared_ptr<const engine::Mesh> DieMesh(float size, const DieFaceCounts& counts);

// ---- low-poly meshes (art/mesh_art.cpp) ----
// A flat disc of radius 1 in x/z (blob shadows).
std::shared_ptr<const engine::Mesh> DiscMesh();
// A flat ring in x/z, from `innerRadius` out to radius 1 (the hint marker).
std::shared_ptr<const engine::Mesh> RingMesh(float innerRadius);
// An arrow pointing down, its tip at the origin, 1.3 tall (the hint marker).
std::shared_ptr<const engine::Mesh> ArrowMesh();
// A fishing boat 3 long, bow towards +z, its deck at y 0.25 and its keel at -0.25, and its sail.
std::shared_ptr<const engine::Mesh> BoatMesh();
std::shared_ptr<const engine::Mesh> SailMesh();
// A gull's body (head towards +z) and one wing, its root on the body's axis, tip towards +x.
std::shared_ptr<const engine::Mesh> BirdBodyMesh();
std::shared_ptr<const engine::Mesh> BirdWingMesh();

// ---- colours ----
// The slab colour of a goal tile or a tile without a ground, and the used-marker colours of the
// piece's three lock materials (0 punishment, 1 clue, 2 reward).
engine::vec4 TileColor(TileType kind);
engine::vec4 UsedMarkerColor(int lockMaterialIndex);

// ---- sounds (art/sound_art.cpp) ----
// A clip named `name` (what the play log shows) that sounds like `kind`.
engine::AudioClipPtr Clip(SoundKind kind, std::string_view name, float lengthSeconds);

} // namespace game::scene_art

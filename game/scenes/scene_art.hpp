#pragma once
// The pictures, materials and sounds the game-play scene hands its components. Pictures are a
// fixed catalogue that lives as long as the program, so components may keep plain pointers.
#include <string_view>

#include "engine/audio/audio_clip.hpp"
#include "engine/render/material.hpp"
#include "engine/ui/ui_elements.hpp"
#include "game/board/tile_types.hpp"

namespace game::scene_art {

// A picture of the catalogue by name ("title_reward", "star", ...); asserts on a name that is
// not in it.
const engine::Sprite* SpriteNamed(std::string_view name);

// The slab colour of a tile of this kind, and the used-marker colours of the piece's three
// lock materials (0 punishment, 1 clue, 2 reward).
engine::vec4 TileColor(TileType kind);
engine::vec4 UsedMarkerColor(int lockMaterialIndex);
// The ground's texture name for the renderer ("lava", "rock", ...).
std::string_view GroundTexture(TextureType ground);

engine::AudioClipPtr Clip(std::string_view name, float lengthSeconds);

} // namespace game::scene_art

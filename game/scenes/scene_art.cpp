/*
 * Chooses the colour, texture and glow of tiles and used markers from the game's enums, and
 * assembles sound clips. The functions share no state; tile looks fall back on the colour table of
 * the tile kinds through TileColor.
 */
#include "game/scenes/scene_art.hpp"

#include <memory>
#include <string>

#include "game/board/tile_kinds.hpp"

namespace game::scene_art {

engine::vec4 TileColor(TileType kind) {
  const TileRgba c = KindOf(kind).color;
  return {c.r, c.g, c.b, c.a};
}

// The order of the tests decides: a goal tile on lava keeps its kind's colour and does not glow,
// though it still gets the lava texture.
TileLook TileLookOf(TileType kind, PunishmentType punishment, TextureType ground) {
  if (KindOf(kind).isGoal || ground == TextureType::NONE)
    return {TileColor(kind), GroundTexture(ground)};
  // Ice replaces whichever ground the tile has; a tile without ground has already returned above.
  if (kind == TileType::PUNISHMENT && punishment == PunishmentType::LOCK_15_SEC)
    return {{0.80f, 0.93f, 1.00f, 1.0f}, SurfaceTexture(Surface::Ice), 0.15f};
  switch (ground) {
  case TextureType::LAVA:
    return {{1.00f, 0.40f, 0.12f, 1.0f}, GroundTexture(ground), 0.35f};
  case TextureType::ROCK:
    return {{0.58f, 0.58f, 0.62f, 1.0f}, GroundTexture(ground)};
  case TextureType::WATER:
    return {{0.16f, 0.42f, 0.88f, 1.0f}, GroundTexture(ground)};
  case TextureType::MUD:
    return {{0.58f, 0.38f, 0.20f, 1.0f}, GroundTexture(ground)};
  case TextureType::GRASS:
    return {{0.42f, 0.78f, 0.30f, 1.0f}, GroundTexture(ground)};
  case TextureType::NONE:
    break;
  }
  return {TileColor(kind), nullptr};
}

// An index other than 0 or 1 gets the reward colour.
engine::vec4 UsedMarkerColor(int lockMaterialIndex) {
  switch (lockMaterialIndex) {
  case 0:
    return {0.45f, 0.15f, 0.12f, 1.0f}; // punishment
  case 1:
    return {0.20f, 0.32f, 0.50f, 1.0f}; // clue
  default:
    return {0.20f, 0.42f, 0.20f, 1.0f}; // reward
  }
}

namespace {
constexpr int kMusicRate = 22050; // a long, soft track needs no more
} // namespace

engine::AudioClipPtr Clip(SoundKind kind, std::string_view name, float lengthSeconds) {
  auto clip = std::make_shared<engine::AudioClip>();
  clip->name = std::string(name);
  clip->length = lengthSeconds;
  // Other kinds keep the clip's default sample rate.
  if (kind == SoundKind::Music)
    clip->sampleRate = kMusicRate;
  clip->synthesize = SynthesizerOf(kind);
  clip->synthesizeStretch = StretchSynthesizerOf(kind);
  clip->peak = PeakOf(kind);
  return clip;
}

} // namespace game::scene_art

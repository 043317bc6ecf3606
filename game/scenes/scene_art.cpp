#include "game/scenes/scene_art.hpp"

#include <memory>
#include <string>

namespace game::scene_art {

engine::vec4 TileColor(TileType kind) {
  switch (kind) {
  case TileType::START_TILE:
    return {0.95f, 0.95f, 0.90f, 1.0f};
  case TileType::KEY:
    return {1.00f, 0.82f, 0.25f, 1.0f};
  case TileType::CLUE:
    return {0.45f, 0.70f, 0.95f, 1.0f};
  case TileType::REWARD:
    return {0.45f, 0.85f, 0.45f, 1.0f};
  case TileType::PUNISHMENT:
    return {0.90f, 0.35f, 0.30f, 1.0f};
  case TileType::EXITDOOR:
    return {0.60f, 0.40f, 0.85f, 1.0f};
  case TileType::None:
    break;
  }
  return {0.70f, 0.70f, 0.70f, 1.0f};
}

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
  if (kind == SoundKind::Music)
    clip->sampleRate = kMusicRate;
  clip->synthesize = SynthesizerOf(kind);
  return clip;
}

} // namespace game::scene_art

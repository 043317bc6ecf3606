#include "game/scenes/scene_art.hpp"

#include <array>
#include <cassert>
#include <memory>
#include <string>

namespace game::scene_art {

namespace {
constexpr std::array<std::string_view, 24> kSpriteNames{"title_reward", "title_punishment",
                                                        "title_clue",   "title_objective",
                                                        "title_hint",   "star",
                                                        "coin",         "key",
                                                        "key_outline",  "energy_cell",
                                                        "sun_rays",     "dice_arrow",
                                                        "hand",         "bulb_on",
                                                        "bulb_off",     "settings",
                                                        "home",         "store",
                                                        "frost",        "panel",
                                                        "button",       "timer",
                                                        "dice_face",    "slider"};

const std::array<engine::Sprite, kSpriteNames.size()>& Catalogue() {
  static const std::array<engine::Sprite, kSpriteNames.size()> sprites = [] {
    std::array<engine::Sprite, kSpriteNames.size()> out;
    for (size_t i = 0; i < kSpriteNames.size(); ++i)
      out[i].name = std::string(kSpriteNames[i]);
    return out;
  }();
  return sprites;
}
} // namespace

const engine::Sprite* SpriteNamed(std::string_view name) {
  for (size_t i = 0; i < kSpriteNames.size(); ++i) {
    if (kSpriteNames[i] == name)
      return &Catalogue()[i];
  }
  assert(false && "SpriteNamed: add the picture's name to kSpriteNames first");
  return nullptr;
}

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

std::string_view GroundTexture(TextureType ground) {
  switch (ground) {
  case TextureType::LAVA:
    return "lava";
  case TextureType::ROCK:
    return "rock";
  case TextureType::WATER:
    return "water";
  case TextureType::MUD:
    return "mud";
  case TextureType::GRASS:
    return "grass";
  case TextureType::NONE:
    break;
  }
  return "";
}

engine::AudioClipPtr Clip(std::string_view name, float lengthSeconds) {
  auto clip = std::make_shared<engine::AudioClip>();
  clip->name = std::string(name);
  clip->length = lengthSeconds;
  return clip;
}

} // namespace game::scene_art

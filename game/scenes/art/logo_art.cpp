/*
 * Paints the emblem in layers from back to front, each covering part of the last: rings, night
 * sky, sea, die, pips and star. The die's shapes and its pips share DieSpace, so they tilt
 * together. LogoSprite wraps the result in a sprite that is built once.
 */
#include "game/scenes/art/logo_art.hpp"

#include <cmath>

#include "game/scenes/art/icon_painter.hpp"
#include "game/scenes/style.hpp"

namespace game::scene_art {

namespace {

using engine::vec2;
using engine::vec4;
using namespace sdf;

const vec4 kRingGold = style::palette::kGold; // the gold of stars and coins
const vec4 kRingDark{0.62f, 0.38f, 0.04f, 1.0f};
const vec4 kSea{0.16f, 0.52f, 0.82f, 1.0f};
const vec4 kSeaLight{0.45f, 0.78f, 0.95f, 1.0f};
const vec4 kNight{0.07f, 0.10f, 0.18f, 1.0f};
const vec4 kDieFace{0.98f, 0.96f, 0.90f, 1.0f};
const vec4 kDieSide{0.82f, 0.78f, 0.70f, 1.0f};
const vec4 kPip{0.13f, 0.10f, 0.09f, 1.0f};

constexpr int kLogoSize = 256;
constexpr float kDieTurn = -12.0f;

// The result is the height above the swell, not the exact distance; the slope stays within 0.49,
// so the two are close.
float Wave(vec2 p) {
  // Everything below a gentle swell across the disc.
  return p.y - (-0.30f + 0.07f * std::sin(p.x * 7.0f));
}

vec2 DieSpace(vec2 p) {
  // Turning the point by 12 degrees one way shows the die tilted 12 degrees clockwise, around (0,
  // 0.12).
  const float a = glm::radians(-kDieTurn);
  const vec2 q = p - vec2(0.0f, 0.12f);
  return vec2(q.x * std::cos(a) - q.y * std::sin(a), q.x * std::sin(a) + q.y * std::cos(a));
}

float DieShadowSide(vec2 p) {
  // Same box as the front, shifted right and down, so only a strip shows once the front is painted
  // over it.
  return Box(DieSpace(p), vec2(0.07f, -0.07f), vec2(0.40f), 0.10f);
}

float DieFront(vec2 p) {
  return Box(DieSpace(p), vec2(0.0f), vec2(0.40f), 0.10f);
}

} // namespace

void PaintLogo(IconPainter& g) {
  const auto disc = [](vec2 p) { return Circle(p, vec2(0.0f), 0.92f); };
  // The shrinking discs leave rims: dark from 0.99 to 0.96, gold from 0.96 to 0.92.
  g.Fill([](vec2 p) { return Circle(p, vec2(0.0f), kLogoRadius); }, kRingDark);
  g.Fill([](vec2 p) { return Circle(p, vec2(0.0f), 0.96f); }, kRingGold);
  g.Fill(disc, kNight);
  g.Fill([&](vec2 p) { return Intersect(disc(p), Wave(p)); }, kSea);
  // The absolute value turns the water's edge into a band reaching 0.035 above and below it.
  g.Fill([&](vec2 p) { return Intersect(disc(p), std::abs(Wave(p)) - 0.035f); }, kSeaLight);
  g.Fill(DieShadowSide, kDieSide);
  g.Fill(DieFront, kDieFace);
  g.Stroke(DieFront, 0.035f, kPip);
  // Five pips, as the die lands on its best face.
  static const vec2 pips[] = {
      {0.0f, 0.0f}, {-0.2f, 0.2f}, {0.2f, 0.2f}, {-0.2f, -0.2f}, {0.2f, -0.2f}};
  for (const vec2 c : pips)
    g.Fill([c](vec2 p) { return Circle(DieSpace(p), c, 0.075f); }, kPip);
  // A star rising over the die: what the board pays.
  static const auto star = StarPoints(vec2(0.52f, 0.56f), 0.20f, 0.08f, 5);
  g.Fill([](vec2 p) { return Polygon(p, star); }, kRingGold);
}

const engine::Sprite* LogoSprite() {
  static const engine::Sprite logo = [] {
    engine::Sprite sprite;
    sprite.name = "logo";
    sprite.picture = engine::MakeTexture(
        sprite.name, engine::TextureWrap::Clamp,
        [](engine::PixelImage& out) {
          out.Clear(kLogoSize, kLogoSize);
          IconPainter painter(out);
          PaintLogo(painter);
        },
        engine::PaintInputs::CodeOnly);
    return sprite;
  }();
  return &logo;
}

} // namespace game::scene_art

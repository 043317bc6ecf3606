/*
 * Lists the icon files with their pixel sizes and paints a single icon on request. Both shapes go
 * through the same PaintLogo call; the maskable one first gets an opaque ground and a smaller
 * frame.
 */
#include "game/scenes/art/app_icons.hpp"

#include <array>

#include "game/scenes/art/icon_painter.hpp"
#include "game/scenes/art/logo_art.hpp"

namespace game::scene_art {

namespace {

// The emblem's edge a little inside the safe circle, so its anti-aliased rim stays in too.
constexpr float kMaskableLogoScale = (kMaskableSafeRadius - 0.02f) / kLogoRadius;

constexpr std::array<int, 1> kHomeScreen{192};
constexpr std::array<int, 1> kInstall{512};
constexpr std::array<int, 3> kFavicon{16, 32, 48};

constexpr std::array<AppIconFile, 4> kFiles{{
    {"icon-192.png", kHomeScreen, AppIconShape::Regular},
    {"icon-512.png", kInstall, AppIconShape::Regular},
    {"icon-512-maskable.png", kInstall, AppIconShape::Maskable},
    {"favicon.ico", kFavicon, AppIconShape::Regular},
}};

void PaintGround(IconPainter& painter) {
  // A distance of -1 everywhere counts as deep inside the shape, so each pixel gets full coverage.
  painter.Fill([](engine::vec2) { return -1.0f; }, kAppIconGround);
}

} // namespace

std::span<const AppIconFile> AppIconFiles() {
  return kFiles;
}

engine::PixelImage PaintAppIcon(int size, AppIconShape shape) {
  engine::PixelImage picture;
  picture.Clear(size, size);
  IconPainter painter(picture);
  if (shape == AppIconShape::Maskable) {
    PaintGround(painter);
    // The scale is 0.78 / 0.99, about 0.79, which puts the emblem's edge at 0.78.
    painter.SetFrame(engine::vec2(0.0f), kMaskableLogoScale);
  }
  PaintLogo(painter);
  return picture;
}

} // namespace game::scene_art

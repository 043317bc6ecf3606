#pragma once
// The icons of the installable browser game (home screen, install dialog, browser tab), painted
// from the title's emblem: the files `tavlon icons DIR` writes and web/icons keeps.
#include <span>
#include <string_view>

#include "engine/core/math.hpp"
#include "engine/render/texture.hpp"

namespace game::scene_art {

enum class AppIconShape {
  Regular,  // the emblem filling the square, transparent round it
  Maskable, // the emblem inside the middle 80 % circle on a full-bleed ground, for launchers
            // that cut icons to their own shape
};

// The maskable icon's ground: the page's and the install splash's night blue (#0b0e18, the
// manifest's background colour).
inline const engine::vec4 kAppIconGround{11.0f / 255.0f, 14.0f / 255.0f, 24.0f / 255.0f, 1.0f};
// What a launcher may keep of a maskable icon: a circle of this radius (of the half side).
inline constexpr float kMaskableSafeRadius = 0.8f;

// One painted file: a PNG of one size, or an .ico holding a PNG of each size.
struct AppIconFile {
  std::string_view name;
  std::span<const int> sizes;
  AppIconShape shape;
};

// Every icon file of the browser game, in the names the web manifest and page use.
std::span<const AppIconFile> AppIconFiles();

// The icon `size` pixels square; premultiplied colour, bottom row first, as every painted
// picture.
engine::PixelImage PaintAppIcon(int size, AppIconShape shape);

} // namespace game::scene_art

#pragma once
// The interface atlas with both faces' glyphs baked into it, or read back from the glyph cache
// (glyph_cache.hpp) when one is kept. It needs no GL context, so the window makes it on another
// thread while the window system opens the window.
#include <filesystem>
#include <memory>
#include <string>

#include "platform/gl/font_face.hpp"
#include "platform/gl/pixel_atlas.hpp"

namespace engine {
class Log;
}

namespace platform::gl {

struct FontPaths {
  std::string regular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  std::string bold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
};

struct InterfaceGlyphs {
  static constexpr int kAtlasSize = 2048;
  PixelAtlas atlas{kAtlasSize, kAtlasSize};
  FontFace regular;
  FontFace bold;
  bool ready = false;                // false: no face could be baked, and labels are not drawn
  std::filesystem::path cacheFolder; // where the interface's caches are kept; empty: none
  std::string loadError;             // why a face could not be read; empty: both were
};

// Reads both fonts and bakes their glyphs, or restores the bake kept in `cacheFolder` (none
// kept when it is empty). A font that cannot be read is logged; bold text then uses the regular
// face, and without the regular face labels are left out.
std::unique_ptr<InterfaceGlyphs> MakeInterfaceGlyphs(const FontPaths& fonts,
                                                     const std::filesystem::path& cacheFolder,
                                                     engine::Log& log);

// The same in two steps, for a start that draws before its glyphs are baked (the browser's,
// where the bake holds up the only thread): both faces read, nothing baked (ready false); then
// the bake into the atlas as it stands (pictures already packed in it stay), logged as above.
// Bake returns whether both faces were baked.
std::unique_ptr<InterfaceGlyphs> LoadInterfaceFaces(const FontPaths& fonts,
                                                    const std::filesystem::path& cacheFolder,
                                                    engine::Log& log);
bool BakeInterfaceGlyphs(InterfaceGlyphs& glyphs, engine::Log& log);

} // namespace platform::gl

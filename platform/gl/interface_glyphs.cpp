#include "platform/gl/interface_glyphs.hpp"

#include <optional>

#include "engine/log/log.hpp"
#include "platform/gl/build_identity.hpp"
#include "platform/gl/glyph_cache.hpp"

namespace platform::gl {

namespace {
constexpr float kFontBakePixels = 48.0f;
constexpr const char* kGlyphCacheFile = "interface_glyphs.bin";
} // namespace

std::unique_ptr<InterfaceGlyphs> MakeInterfaceGlyphs(const FontPaths& fonts,
                                                     const std::filesystem::path& cacheFolder,
                                                     engine::Log& log) {
  auto glyphs = std::make_unique<InterfaceGlyphs>();
  glyphs->cacheFolder = cacheFolder;
  FontFace& regular = glyphs->regular;
  FontFace& bold = glyphs->bold;
  PixelAtlas& atlas = glyphs->atlas;
  std::string fontError;
  const bool regularRead = regular.Load(fonts.regular, fontError);
  const bool boldRead = regularRead && bold.Load(fonts.bold, fontError);
  const auto codepoints = InterfaceCodepoints();
  // Only a bake of both faces is kept: anything less is baked (and its fault logged) each start.
  std::optional<GlyphCache> cache;
  uint64_t key = 0;
  if (boldRead && !cacheFolder.empty() && !ProgramBuildIdentity().empty()) {
    cache.emplace(cacheFolder / kGlyphCacheFile);
    key = GlyphCacheKey({regular.fileBytes(), bold.fileBytes(), codepoints, kFontBakePixels,
                         FontFace::kPadding, InterfaceGlyphs::kAtlasSize,
                         InterfaceGlyphs::kAtlasSize, ProgramBuildIdentity()});
    std::string why;
    if (cache->Load(key, atlas, regular, bold, why)) {
      glyphs->ready = true;
      log.Info("renderer: glyphs read from '" + cache->file().string() + "'");
      return glyphs;
    }
    log.Info("renderer: the glyph cache '" + cache->file().string() + "' is not used (" + why +
             "); the glyphs are baked");
  }

  glyphs->ready = regularRead && regular.Bake(atlas, codepoints, kFontBakePixels, fontError);
  if (glyphs->ready && !(boldRead && bold.Bake(atlas, codepoints, kFontBakePixels, fontError))) {
    log.Warning("renderer: " + fontError + "; bold text uses the regular face");
    cache.reset();
  }
  if (!glyphs->ready) {
    log.Error("renderer: " + fontError + "; labels are not drawn");
    return glyphs;
  }
  std::string saveError;
  if (cache && !cache->Save(key, atlas, regular, bold, saveError))
    log.Warning("renderer: the glyphs are not kept for the next start: " + saveError);
  return glyphs;
}

} // namespace platform::gl

/*
 * Makes the glyphs for the regular and bold interface faces, from the cache when it matches and by
 * baking otherwise. Loading the fonts and baking them are separate steps, so a caller can run the
 * bake later. Both faces share one atlas, and the result counts as ready once the regular face is
 * baked, even if bold fails.
 */
#include "platform/gl/interface_glyphs.hpp"

#include <optional>

#include "engine/log/log.hpp"
#include "platform/gl/build_identity.hpp"
#include "platform/gl/glyph_cache.hpp"

namespace platform::gl {

namespace {
// Used for both the bake and the cache key, so changing it makes earlier cache files miss.
constexpr float kFontBakePixels = 48.0f;
constexpr const char* kGlyphCacheFile = "interface_glyphs.bin";
} // namespace

// Bold is loaded only if regular succeeded, so a loaded bold face implies a loaded regular one. A
// failure is kept in loadError and logged by the bake.
std::unique_ptr<InterfaceGlyphs> LoadInterfaceFaces(const FontPaths& fonts,
                                                    const std::filesystem::path& cacheFolder,
                                                    engine::Log& log) {
  auto glyphs = std::make_unique<InterfaceGlyphs>();
  glyphs->cacheFolder = cacheFolder;
  std::string fontError;
  if (!glyphs->regular.Load(fonts.regular, fontError) || !glyphs->bold.Load(fonts.bold, fontError))
    glyphs->loadError = fontError;
  (void)log;
  return glyphs;
}

bool BakeInterfaceGlyphs(InterfaceGlyphs& glyphs, engine::Log& log) {
  const auto codepoints = InterfaceCodepoints();
  // Starts from the load error: when a face is not loaded, Bake is skipped and this text is what
  // gets logged.
  std::string fontError = glyphs.loadError;
  FontFace& regular = glyphs.regular;
  FontFace& bold = glyphs.bold;
  glyphs.ready =
      regular.loaded() && regular.Bake(glyphs.atlas, codepoints, kFontBakePixels, fontError);
  if (!glyphs.ready) {
    log.Error("renderer: " + fontError + "; labels are not drawn");
    return false;
  }
  // False here still leaves ready true; it only means the bake is incomplete.
  if (!(bold.loaded() && bold.Bake(glyphs.atlas, codepoints, kFontBakePixels, fontError))) {
    log.Warning("renderer: " + fontError + "; bold text uses the regular face");
    return false;
  }
  return true;
}

std::unique_ptr<InterfaceGlyphs> MakeInterfaceGlyphs(const FontPaths& fonts,
                                                     const std::filesystem::path& cacheFolder,
                                                     engine::Log& log) {
  auto glyphs = LoadInterfaceFaces(fonts, cacheFolder, log);
  FontFace& regular = glyphs->regular;
  FontFace& bold = glyphs->bold;
  PixelAtlas& atlas = glyphs->atlas;
  const auto codepoints = InterfaceCodepoints();
  // Only a bake of both faces is kept: anything less is baked (and its fault logged) each start.
  std::optional<GlyphCache> cache;
  uint64_t key = 0;
  // Checking bold alone covers both faces, given the load order.
  if (bold.loaded() && !cacheFolder.empty() && !ProgramBuildIdentity().empty()) {
    cache.emplace(cacheFolder / kGlyphCacheFile);
    // These values must match what BakeInterfaceGlyphs bakes with, or a stale file could be
    // accepted.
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

  // Also taken when only bold failed; the glyphs are then usable but not saved.
  if (!BakeInterfaceGlyphs(*glyphs, log))
    return glyphs;
  std::string saveError;
  if (cache && !cache->Save(key, atlas, regular, bold, saveError))
    log.Warning("renderer: the glyphs are not kept for the next start: " + saveError);
  return glyphs;
}

} // namespace platform::gl

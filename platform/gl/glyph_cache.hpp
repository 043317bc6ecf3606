#pragma once
// The interface's baked glyphs kept on disk between starts: baking the distance-field glyphs of
// two faces is most of a cold start's work. The file holds the glyph tables of both faces and
// the atlas rows they fill, under a key made from everything the bake depends on (both font
// files' bytes, the code points, the bake's sizes and the program's build), so a changed font,
// code point list or baker is never read back. A missing, stale, truncated or damaged file is
// reported and the caller bakes again; the file is replaced atomically (written beside it, then
// renamed over it), so a crash mid-write leaves the old file or none, never half of one.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace platform::gl {

class FontFace;
class PixelAtlas;

struct GlyphBakeInputs {
  std::span<const unsigned char> regularFont;
  std::span<const unsigned char> boldFont;
  std::span<const uint32_t> codepoints;
  float emPixels = 0.0f;
  int padding = 0;
  int atlasWidth = 0;
  int atlasHeight = 0;
  std::string_view programBuild; // ProgramBuildIdentity()
};

uint64_t GlyphCacheKey(const GlyphBakeInputs& inputs);

class GlyphCache {
public:
  explicit GlyphCache(std::filesystem::path file) : file_(std::move(file)) {}

  // Restores both faces' glyphs and the atlas's rows (into a fresh atlas) when the file holds a
  // bake under `key`. False, with nothing changed and `why` saying what was wrong, otherwise.
  bool Load(uint64_t key, PixelAtlas& atlas, FontFace& regular, FontFace& bold,
            std::string& why) const;
  // Keeps the atlas's baked rows and both faces' glyphs under `key`; false with `error`.
  bool Save(uint64_t key, const PixelAtlas& atlas, const FontFace& regular, const FontFace& bold,
            std::string& error) const;

  const std::filesystem::path& file() const { return file_; }

private:
  std::filesystem::path file_;
};

} // namespace platform::gl

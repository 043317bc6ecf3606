#pragma once
// A TrueType face baked into the interface atlas as signed-distance glyphs, so text stays sharp
// at every size from one bake. Metrics are in em units (1 = the font size).
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "platform/gl/pixel_atlas.hpp"

namespace platform::gl {

struct Glyph {
  engine::vec4 uv{0.0f};  // u0, v0 (bottom), u1, v1 (top)
  engine::vec2 min{0.0f}; // quad corners from the pen position, y up
  engine::vec2 max{0.0f};
  float advance = 0.0f;
  bool hasBitmap = false;
  bool present = false;
};

class FontFace {
public:
  FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;
  ~FontFace();

  // Reads the font file; false with `error` naming the file and what is wrong with it.
  bool Load(const std::string& path, std::string& error);
  // The font file's bytes, as read by Load.
  std::span<const unsigned char> fileBytes() const;
  // Bakes these code points at `emPixels` per em; false when the atlas ran out of room.
  bool Bake(PixelAtlas& atlas, std::span<const uint32_t> codepoints, float emPixels,
            std::string& error);

  // Every baked glyph by code point, and the other way back: a bake kept in the glyph cache
  // (glyph_cache.hpp) is restored into a face loaded from the same font file.
  std::vector<std::pair<uint32_t, Glyph>> BakedGlyphs() const;
  void RestoreBaked(std::span<const std::pair<uint32_t, Glyph>> glyphs);

  // The glyph of a code point, or the '?' glyph for one that was not baked.
  const Glyph& Find(uint32_t codepoint) const;
  float Kerning(uint32_t left, uint32_t right) const;
  float ascent() const { return ascent_; }
  float descent() const { return descent_; } // negative
  float lineHeight() const { return ascent_ - descent_ + lineGap_; }
  bool loaded() const { return loaded_; }

  // The distance the SDF covers on each side of an edge, in baked pixels.
  static constexpr int kPadding = 6;

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::vector<Glyph> table_; // by code point below kTableSize
  std::vector<std::pair<uint32_t, Glyph>> extra_;
  Glyph missing_;
  float ascent_ = 0.8f;
  float descent_ = -0.2f;
  float lineGap_ = 0.0f;
  bool loaded_ = false;
  static constexpr uint32_t kTableSize = 0x250;
};

// The code points the interface bakes: ASCII, Latin-1 and a few symbols.
std::vector<uint32_t> InterfaceCodepoints();

// Decodes one UTF-8 sequence at `i` (advancing it); U+FFFD for a malformed one.
uint32_t NextCodepoint(const std::string& text, size_t& i);

} // namespace platform::gl

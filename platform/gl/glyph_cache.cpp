/*
 * Turns two baked faces and the atlas they share into one cache payload and back. Save and Load
 * use the same order: regular table, bold table, shelf position, row count, then the raw RGBA
 * rows. Load parses into local tables first and touches the atlas and faces only once the tables
 * have been read. The key is computed separately by GlyphCacheKey and has to match between the two
 * calls.
 */
#include "platform/gl/glyph_cache.hpp"

#include <cstring>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/gl/cache_file.hpp"
#include "platform/gl/font_face.hpp"
#include "platform/gl/pixel_atlas.hpp"

namespace platform::gl {

namespace {

// Raise the version with any change to what the file holds or to how glyphs are baked.
const CacheFileKind kGlyphFile{{'T', 'V', 'G', 'L', 'Y', 'P', 'H', 'S'}, 1, "glyph cache"};
// Limit per face, checked before a count read from disk sizes a vector; it also bounds the payload
// size Load accepts.
constexpr uint32_t kMaxGlyphs = 1u << 16;

// On-disk form of one glyph: 44 bytes, with the two trailing bytes spelled out so there is no
// hidden padding and the zeroed struct is written with known contents. Changing a field changes
// the file format.
struct StoredGlyph {
  uint32_t codepoint;
  float uv[4];
  float min[2];
  float max[2];
  float advance;
  uint8_t hasBitmap;
  uint8_t present;
  uint8_t unused[2];
};

void PutFace(std::vector<unsigned char>& out, const FontFace& face) {
  const auto glyphs = face.BakedGlyphs();
  PutValue(out, static_cast<uint32_t>(glyphs.size()));
  for (const auto& [cp, g] : glyphs) {
    StoredGlyph s{};
    s.codepoint = cp;
    std::memcpy(s.uv, &g.uv, sizeof s.uv);
    std::memcpy(s.min, &g.min, sizeof s.min);
    std::memcpy(s.max, &g.max, sizeof s.max);
    s.advance = g.advance;
    s.hasBitmap = g.hasBitmap ? 1 : 0;
    s.present = g.present ? 1 : 0;
    PutValue(out, s);
  }
}

// On false the vector may be partly filled, so callers pass a temporary and discard it.
bool GetFace(PayloadReader& in, std::vector<std::pair<uint32_t, Glyph>>& glyphs) {
  uint32_t count = 0;
  if (!in.Get(count) || count > kMaxGlyphs)
    return false;
  glyphs.resize(count);
  for (auto& [cp, g] : glyphs) {
    StoredGlyph s{};
    if (!in.Get(s))
      return false;
    cp = s.codepoint;
    std::memcpy(&g.uv, s.uv, sizeof s.uv);
    std::memcpy(&g.min, s.min, sizeof s.min);
    std::memcpy(&g.max, s.max, sizeof s.max);
    g.advance = s.advance;
    g.hasBitmap = s.hasBitmap != 0;
    g.present = s.present != 0;
  }
  return true;
}

} // namespace

// The format version is hashed too, so raising it changes the key as well as the file kind.
uint64_t GlyphCacheKey(const GlyphBakeInputs& in) {
  CacheHash h;
  h.AddValue(kGlyphFile.version);
  h.Add(in.regularFont);
  h.Add(in.boldFont);
  h.Add({reinterpret_cast<const unsigned char*>(in.codepoints.data()), in.codepoints.size_bytes()});
  h.AddValue(in.emPixels);
  h.AddValue(in.padding);
  h.AddValue(in.atlasWidth);
  h.AddValue(in.atlasHeight);
  h.Add({reinterpret_cast<const unsigned char*>(in.programBuild.data()), in.programBuild.size()});
  return h.value();
}

bool GlyphCache::Load(uint64_t key, PixelAtlas& atlas, FontFace& regular, FontFace& bold,
                      std::string& why) const {
  // No payload is bigger than the atlas with its glyph tables.
  const uint64_t most = static_cast<uint64_t>(atlas.width()) * atlas.height() * 4 +
                        2 * (4 + uint64_t{kMaxGlyphs} * sizeof(StoredGlyph)) + 64;
  std::vector<unsigned char> payload;
  if (!ReadCacheFile(file_, kGlyphFile, key, most, payload, why))
    return false;
  PayloadReader in(payload);
  std::vector<std::pair<uint32_t, Glyph>> regularGlyphs;
  std::vector<std::pair<uint32_t, Glyph>> boldGlyphs;
  PixelAtlas::Shelves shelves;
  uint32_t rows = 0;
  if (!GetFace(in, regularGlyphs) || !GetFace(in, boldGlyphs) || !in.Get(shelves.x) ||
      !in.Get(shelves.y) || !in.Get(shelves.height) || !in.Get(rows)) {
    why = "its glyph tables are damaged";
    return false;
  }
  const size_t rowBytes = static_cast<size_t>(atlas.width()) * 4;
  const auto pixels = in.Take(rowBytes * rows);
  // The row count must agree with the shelves: y 100 and height 50 need exactly 150 rows. Restore
  // stands last so that it runs only after the row count and the payload's end have been checked.
  if (rows != static_cast<uint32_t>(shelves.y + shelves.height) || !in.AtEnd() ||
      !atlas.Restore(shelves, pixels)) {
    why = "its atlas rows do not fit the atlas";
    return false;
  }
  // The faces change last, after every step that can fail.
  regular.RestoreBaked(regularGlyphs);
  bold.RestoreBaked(boldGlyphs);
  return true;
}

bool GlyphCache::Save(uint64_t key, const PixelAtlas& atlas, const FontFace& regular,
                      const FontFace& bold, std::string& error) const {
  std::vector<unsigned char> payload;
  const size_t rowBytes = static_cast<size_t>(atlas.width()) * 4;
  // The extra 65536 bytes are room for the glyph tables, about 1489 entries; larger tables just
  // make the vector grow.
  payload.reserve(rowBytes * static_cast<size_t>(atlas.usedRows()) + 65536);
  PutFace(payload, regular);
  PutFace(payload, bold);
  const PixelAtlas::Shelves shelves = atlas.shelves();
  PutValue(payload, shelves.x);
  PutValue(payload, shelves.y);
  PutValue(payload, shelves.height);
  PutValue(payload, static_cast<uint32_t>(atlas.usedRows()));
  payload.insert(payload.end(), atlas.rgba().begin(),
                 atlas.rgba().begin() + static_cast<std::ptrdiff_t>(rowBytes * atlas.usedRows()));

  return WriteCacheFile(file_, kGlyphFile, key, payload, error);
}

} // namespace platform::gl

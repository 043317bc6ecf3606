/*
 * Loads a TrueType file through stb_truetype and turns its glyphs into distance-field images in a
 * shared atlas. Load must succeed before Bake, which makes the fields in parallel, packs them in
 * order and records each glyph's metrics in em units. Glyphs with low code points sit in a
 * directly indexed table and the others in a list; Find reads both and falls back to the '?'
 * glyph. RestoreBaked fills the same two stores without baking. NextCodepoint turns UTF-8 text
 * into the code points that Find and Kerning take.
 */
#include "platform/gl/font_face.hpp"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <thread>

#include "engine/data/regular_file.hpp"

// The implementation stays private to this file, so another user of the library cannot clash.
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb_truetype.h>
#pragma GCC diagnostic pop

namespace platform::gl {

// The largest font file read; the interface's fonts are well under a megabyte.
constexpr std::size_t kMaxFontBytes = 64u << 20;

// The info keeps a pointer into the data, so the bytes must stay in place and unchanged as long as
// the face is used.
struct FontFace::Impl {
  std::vector<unsigned char> data;
  stbtt_fontinfo info{};
};

// The table has its full size from the start, so Find can index it before anything is baked.
FontFace::FontFace() : impl_(std::make_unique<Impl>()), table_(kTableSize) {}
FontFace::~FontFace() = default;

bool FontFace::Load(const std::string& path, std::string& error) {
  // Opened without blocking: a FIFO or device at the font's path is refused, never waited on.
  engine::FileProblem problem;
  const std::optional<std::string> bytes = engine::ReadRegularFile(path, kMaxFontBytes, problem);
  if (!bytes) {
    error = "cannot open the font file '" + path + "': it " + problem.message +
            " (install fonts-dejavu-core)";
    return false;
  }
  impl_->data.assign(bytes->begin(), bytes->end());
  const int offset = stbtt_GetFontOffsetForIndex(impl_->data.data(), 0);
  if (impl_->data.size() < 12 || offset < 0 ||
      !stbtt_InitFont(&impl_->info, impl_->data.data(), offset)) {
    error = "the font file '" + path + "' is not a TrueType font";
    impl_->data.clear();
    return false;
  }
  int ascent = 0;
  int descent = 0;
  int gap = 0;
  stbtt_GetFontVMetrics(&impl_->info, &ascent, &descent, &gap);
  // The factor from font units to ems. With 2048 units to the em, an ascent of 1536 becomes 0.75.
  const float em = stbtt_ScaleForMappingEmToPixels(&impl_->info, 1.0f);
  ascent_ = static_cast<float>(ascent) * em;
  descent_ = static_cast<float>(descent) * em;
  lineGap_ = static_cast<float>(gap) * em;
  loaded_ = true;
  return true;
}

namespace {

struct GlyphBitmap {
  int index = 0;
  unsigned char* pixels = nullptr; // stbtt's, freed with stbtt_FreeSDF
  int w = 0;
  int h = 0;
  int xoff = 0;
  int yoff = 0;
};

// The distance fields of these glyphs, made on a few threads at once (each glyph on its own is
// independent of the others, and the face is only read): they are most of a cold start's work.
void MakeDistanceFields(const stbtt_fontinfo& info, float scale, std::vector<GlyphBitmap>& out) {
  // An edge has the value 128 and each pixel of distance changes it by 128 / 6, about 21.3. Three
  // pixels inside give 192, three outside give 64, and six outside reach 0.
  const float distScale = 128.0f / static_cast<float>(FontFace::kPadding);
  const auto make = [&](size_t first, size_t stride) {
    // With 4 threads, thread 1 takes glyphs 1, 5, 9 and so on. No two threads write the same
    // element and the vector is not resized meanwhile, so no lock is needed.
    for (size_t i = first; i < out.size(); i += stride) {
      GlyphBitmap& g = out[i];
      g.pixels = stbtt_GetGlyphSDF(&info, scale, g.index, FontFace::kPadding, 128, distScale, &g.w,
                                   &g.h, &g.xoff, &g.yoff);
    }
  };
#ifdef __EMSCRIPTEN__
  make(0, 1);
#else
  // hardware_concurrency may return 0 when the count is unknown; the clamp then leaves the work to
  // the calling thread.
  const size_t threads = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 4);
  std::vector<std::thread> helpers;
  for (size_t t = 1; t < threads; ++t)
    helpers.emplace_back(make, t, threads);
  make(0, threads);
  // The helpers use this function's locals by reference, so they must end before it returns.
  for (std::thread& helper : helpers)
    helper.join();
#endif
}

} // namespace

bool FontFace::Bake(PixelAtlas& atlas, std::span<const uint32_t> codepoints, float emPixels,
                    std::string& error) {
  if (!loaded_) {
    error = "no font loaded";
    return false;
  }
  const float scale = stbtt_ScaleForMappingEmToPixels(&impl_->info, emPixels);
  const float toEm = 1.0f / emPixels;
  std::vector<uint32_t> baked;
  std::vector<GlyphBitmap> bitmaps;
  for (uint32_t cp : codepoints) {
    const int index = stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(cp));
    // Index 0 means the font has no such glyph. Leaving it out lets Find answer with '?'; a space
    // is kept regardless, as text needs its advance.
    if (index == 0 && cp != ' ')
      continue;
    baked.push_back(cp);
    bitmaps.push_back({index});
  }
  MakeDistanceFields(impl_->info, scale, bitmaps);

  // Packed in the order of the code points, so the atlas is the same however the work was shared.
  bool full = false;
  for (size_t i = 0; i < baked.size(); ++i) {
    const uint32_t cp = baked[i];
    const GlyphBitmap& bitmap = bitmaps[i];
    Glyph g;
    g.present = true;
    int advance = 0;
    int bearing = 0;
    stbtt_GetGlyphHMetrics(&impl_->info, bitmap.index, &advance, &bearing);
    // The bake size cancels out: 1024 units in a 2048-unit em give 0.5 whatever emPixels is.
    g.advance = static_cast<float>(advance) * scale * toEm;
    const int w = bitmap.w;
    const int h = bitmap.h;
    // A glyph without an outline, such as the space, skips this block and is stored with its
    // advance alone.
    if (!full && bitmap.pixels != nullptr && w > 0 && h > 0) {
      const auto rect = atlas.Allocate(w, h, 1);
      if (!rect) {
        // From here on nothing more is stored, but the loop ends normally so that the bitmaps are
        // still freed below.
        full = true;
        continue;
      }
      // Bitmap rows run top-down; the atlas keeps the bottom row first.
      for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
          const float d = static_cast<float>(bitmap.pixels[(h - 1 - y) * w + x]) / 255.0f;
          atlas.Set(rect->x + x, rect->y + y, engine::vec4(1.0f, 1.0f, 1.0f, d));
        }
      }
      g.uv = atlas.Uv(*rect);
      // stbtt measures yoff downwards from the baseline to the bitmap's top. With yoff -40 and h
      // 50, the quad runs from -10 to 40 pixels, y up, before the scaling to ems.
      g.min = engine::vec2(static_cast<float>(bitmap.xoff), -static_cast<float>(bitmap.yoff + h)) *
              toEm;
      g.max = engine::vec2(static_cast<float>(bitmap.xoff + w), -static_cast<float>(bitmap.yoff)) *
              toEm;
      g.hasBitmap = true;
    }
    if (full)
      continue;
    if (cp < kTableSize)
      table_[cp] = g;
    else
      extra_.emplace_back(cp, g);
  }
  for (const GlyphBitmap& bitmap : bitmaps) {
    if (bitmap.pixels != nullptr)
      stbtt_FreeSDF(bitmap.pixels, nullptr);
  }
  if (full) {
    error = "the interface atlas is full";
    return false;
  }
  // A copy, so it has to be taken after the loop has stored '?'.
  missing_ = table_['?'];
  return true;
}

std::span<const unsigned char> FontFace::fileBytes() const {
  return impl_->data;
}

std::vector<std::pair<uint32_t, Glyph>> FontFace::BakedGlyphs() const {
  std::vector<std::pair<uint32_t, Glyph>> out;
  for (uint32_t cp = 0; cp < kTableSize; ++cp) {
    if (table_[cp].present)
      out.emplace_back(cp, table_[cp]);
  }
  // The table's glyphs come out in ascending order, the others in the order they were baked.
  out.insert(out.end(), extra_.begin(), extra_.end());
  return out;
}

void FontFace::RestoreBaked(std::span<const std::pair<uint32_t, Glyph>> glyphs) {
  // Replaces all earlier glyphs, whereas Bake adds to those already there.
  table_.assign(kTableSize, Glyph{});
  extra_.clear();
  for (const auto& [cp, glyph] : glyphs) {
    if (cp < kTableSize)
      table_[cp] = glyph;
    else
      extra_.emplace_back(cp, glyph);
  }
  missing_ = table_['?'];
}

const Glyph& FontFace::Find(uint32_t cp) const {
  if (cp < kTableSize) {
    const Glyph& g = table_[cp];
    return g.present ? g : missing_;
  }
  for (const auto& [code, glyph] : extra_) {
    if (code == cp)
      return glyph;
  }
  return missing_;
}

float FontFace::Kerning(uint32_t left, uint32_t right) const {
  if (!loaded_)
    return 0.0f;
  const int k =
      stbtt_GetCodepointKernAdvance(&impl_->info, static_cast<int>(left), static_cast<int>(right));
  return static_cast<float>(k) * stbtt_ScaleForMappingEmToPixels(&impl_->info, 1.0f);
}

std::vector<uint32_t> InterfaceCodepoints() {
  std::vector<uint32_t> cps;
// The included list expands to one loop per range, both ends included. Its order is also the order
// in which Bake packs the glyphs.
#define CODEPOINT_RANGE(first, last)                                                               \
  for (uint32_t c = (first); c <= (last); ++c)                                                     \
    cps.push_back(c);
#include "platform/gl/interface_codepoints.def"
#undef CODEPOINT_RANGE
  return cps;
}

uint32_t NextCodepoint(const std::string& s, size_t& i) {
  // The caller must keep i below the string's size, since the first byte is read unchecked.
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = byte(i);
  int extra = 0;
  uint32_t cp = 0;
  if (c < 0x80) {
    ++i;
    return c;
  }
  // The lead byte's high bits tell how many bytes follow, and its low bits begin the value. For C3
  // A9, 0xC3 leaves 3, and 3 shifted by six with 0x29 added gives 0xE9.
  if ((c & 0xE0) == 0xC0) {
    extra = 1;
    cp = c & 0x1F;
  } else if ((c & 0xF0) == 0xE0) {
    extra = 2;
    cp = c & 0x0F;
  } else if ((c & 0xF8) == 0xF0) {
    extra = 3;
    cp = c & 0x07;
  } else {
    ++i;
    return 0xFFFD;
  }
  // A sequence cut off by the end of the text uses up the rest and yields one U+FFFD.
  if (i + static_cast<size_t>(extra) >= s.size()) {
    i = s.size();
    return 0xFFFD;
  }
  for (int k = 1; k <= extra; ++k) {
    const unsigned char cc = byte(i + static_cast<size_t>(k));
    if ((cc & 0xC0) != 0x80) {
      // Stops at the offending byte without consuming it: C3 41 gives U+FFFD, and the next call
      // reads the 'A'.
      i += static_cast<size_t>(k);
      return 0xFFFD;
    }
    cp = (cp << 6) | (cc & 0x3F);
  }
  i += static_cast<size_t>(extra) + 1;
  return cp;
}

} // namespace platform::gl

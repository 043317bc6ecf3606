#pragma once
// An RGBA picture built on the CPU and packed with rectangles on shelves: the interface's one
// texture holds the font's glyphs and every sprite's picture, so the whole interface draws in
// one call.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/render/texture.hpp"

namespace platform::gl {

// Rows of a picture, [from, to).
struct RowRange {
  int from = 0; // first row
  int to = 0;   // one past the last
  bool empty() const { return to <= from; }
};

struct AtlasRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

class PixelAtlas {
public:
  PixelAtlas(int width, int height);

  int width() const { return pixels_.width; }
  int height() const { return pixels_.height; }
  const std::vector<uint8_t>& rgba() const { return pixels_.rgba; }
  const engine::PixelImage& pixels() const { return pixels_; }

  // A free rectangle of this size with `padding` transparent pixels around it, or nullopt
  // when the atlas is full.
  std::optional<AtlasRect> Allocate(int width, int height, int padding = 2);

  void Set(int x, int y, engine::vec4 color) { pixels_.Set(x, y, color); }
  engine::vec4 Get(int x, int y) const { return pixels_.Get(x, y); }
  // Copies a picture of the rectangle's size into it.
  void Copy(const AtlasRect& r, const engine::PixelImage& picture);
  // How far the shelves have filled the atlas, so that a copy of its pixels below `usedRows`
  // (the glyph cache keeps one) can carry on packing where this one stands.
  struct Shelves {
    int x = 0;
    int y = 0;
    int height = 0;
  };
  Shelves shelves() const { return {shelfX_, shelfY_, shelfHeight_}; }
  int usedRows() const { return shelfY_ + shelfHeight_; }
  // Into a fresh atlas: these shelves, and the rows below usedRows. False (and nothing changed)
  // when `rows` do not fit or are not whole rows of this width.
  bool Restore(const Shelves& shelves, std::span<const uint8_t> rows);

  // The rows that rectangles handed out (or restored) since the last TakeChangedRows cover,
  // padding included: what a copy of the atlas elsewhere (the GPU's) has yet to receive,
  // wherever on the shelves the new rectangles landed.
  RowRange changedRows() const { return changed_; }
  RowRange TakeChangedRows();

  // Texture coordinates of a rectangle (v grows with y, rows stored bottom first).
  engine::vec4 Uv(const AtlasRect& r) const;

private:
  engine::PixelImage pixels_;
  int shelfX_ = 0;
  int shelfY_ = 0;
  int shelfHeight_ = 0;
  RowRange changed_;

  void MarkChanged(int from, int to);
};

} // namespace platform::gl

/*
 * Packs rectangles left to right on shelves stacked towards higher y; nothing is freed, and a
 * shelf once left is not returned to. Allocate and Restore widen one pending row range, which
 * TakeChangedRows hands over and clears. Copy marks nothing itself, so its pixels must be in place
 * before the rows its Allocate marked are taken.
 */
#include "platform/gl/pixel_atlas.hpp"

#include <algorithm>
#include <cstring>

namespace platform::gl {

PixelAtlas::PixelAtlas(int width, int height) {
  pixels_.Clear(width, height);
}

std::optional<AtlasRect> PixelAtlas::Allocate(int w, int h, int padding) {
  const int pw = w + 2 * padding;
  const int ph = h + 2 * padding;
  if (pw > width() || ph > height())
    return std::nullopt;
  // At width 100 with shelfX_ 90, a 10-wide rectangle padded by 2 needs 14, so it opens a new
  // shelf.
  if (shelfX_ + pw > width()) {
    shelfY_ += shelfHeight_;
    shelfX_ = 0;
    shelfHeight_ = 0;
  }
  if (shelfY_ + ph > height())
    return std::nullopt;
  AtlasRect r{shelfX_ + padding, shelfY_ + padding, w, h};
  shelfX_ += pw;
  shelfHeight_ = std::max(shelfHeight_, ph);
  MarkChanged(shelfY_, shelfY_ + ph);
  return r;
}

void PixelAtlas::Copy(const AtlasRect& r, const engine::PixelImage& picture) {
  // The smaller size wins: a larger picture is cropped, a smaller one leaves the rest untouched.
  const int w = std::min(r.width, picture.width);
  const int h = std::min(r.height, picture.height);
  for (int y = 0; y < h; ++y) {
    std::memcpy(&pixels_.rgba[(static_cast<size_t>(r.y + y) * width() + r.x) * 4],
                &picture.rgba[static_cast<size_t>(y) * picture.width * 4],
                static_cast<size_t>(w) * 4);
  }
}

bool PixelAtlas::Restore(const Shelves& s, std::span<const uint8_t> rows) {
  const size_t rowBytes = static_cast<size_t>(width()) * 4;
  const int used = s.y + s.height;
  // s.x may equal the width: that shelf is full, and the next Allocate starts another.
  if (s.x < 0 || s.x > width() || s.y < 0 || s.height < 0 || used > height() ||
      rows.size() != rowBytes * static_cast<size_t>(used))
    return false;
  std::memcpy(pixels_.rgba.data(), rows.data(), rows.size());
  shelfX_ = s.x;
  shelfY_ = s.y;
  shelfHeight_ = s.height;
  MarkChanged(0, used);
  return true;
}

void PixelAtlas::MarkChanged(int from, int to) {
  if (to <= from)
    return;
  // One span covers both, gap included: [0, 10) and [50, 60) become [0, 60).
  changed_ = changed_.empty() ? RowRange{from, to}
                              : RowRange{std::min(changed_.from, from), std::max(changed_.to, to)};
}

RowRange PixelAtlas::TakeChangedRows() {
  const RowRange taken = changed_;
  changed_ = {};
  return taken;
}

engine::vec4 PixelAtlas::Uv(const AtlasRect& r) const {
  const float w = static_cast<float>(width());
  const float h = static_cast<float>(height());
  return engine::vec4(static_cast<float>(r.x) / w, static_cast<float>(r.y) / h,
                      static_cast<float>(r.x + r.width) / w,
                      static_cast<float>(r.y + r.height) / h);
}

} // namespace platform::gl

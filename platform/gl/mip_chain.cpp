/*
 * Each level is averaged from the one directly above it, so Update must walk from the base down,
 * narrowing one row range as it goes. Resize has to come first, since it sets the level sizes that
 * the range is clamped to.
 */
#include "platform/gl/mip_chain.hpp"

#include <algorithm>
#include <cstdint>

namespace platform::gl {

namespace {

// Rows [rows.from, rows.to) of `to`, each texel the rounded mean of the 2x2 texels of `from`
// under it (the last row or column of an odd-sized level is repeated).
void Halve(const engine::PixelImage& from, engine::PixelImage& to, RowRange rows) {
  const int lastX = from.width - 1;
  const int lastY = from.height - 1;
  for (int y = rows.from; y < rows.to; ++y) {
    const uint8_t* row0 = &from.rgba[static_cast<size_t>(std::min(2 * y, lastY)) * from.width * 4];
    const uint8_t* row1 =
        &from.rgba[static_cast<size_t>(std::min(2 * y + 1, lastY)) * from.width * 4];
    uint8_t* out = &to.rgba[static_cast<size_t>(y) * to.width * 4];
    for (int x = 0; x < to.width; ++x) {
      const size_t a = static_cast<size_t>(std::min(2 * x, lastX)) * 4;
      const size_t b = static_cast<size_t>(std::min(2 * x + 1, lastX)) * 4;
      for (int c = 0; c < 4; ++c) {
        const int sum = row0[a + c] + row0[b + c] + row1[a + c] + row1[b + c];
        // Adding 2 before the shift rounds to nearest: a sum of 6 gives 2, where the bare shift
        // would give 1.
        out[x * 4 + c] = static_cast<uint8_t>((sum + 2) >> 2);
      }
    }
  }
}

} // namespace

void MipChain::Resize(int width, int height) {
  levels_.clear();
  dirty_.clear();
  // A side that reaches 1 stays there while the other keeps halving: 4x1 gives levels 2x1 and 1x1.
  while (width > 1 || height > 1) {
    width = std::max(1, width / 2);
    height = std::max(1, height / 2);
    levels_.emplace_back();
    levels_.back().Clear(width, height);
    dirty_.push_back({});
  }
}

void MipChain::Update(const engine::PixelImage& base, RowRange changed) {
  const engine::PixelImage* above = &base;
  for (size_t i = 0; i < levels_.size(); ++i) {
    engine::PixelImage& level = levels_[i];
    // Rounded outwards, so a texel fed by just one changed row is remade too: rows [3, 6) become
    // [1, 3), then [0, 2).
    changed = {std::clamp(changed.from / 2, 0, level.height),
               std::clamp((changed.to + 1) / 2, 0, level.height)};
    dirty_[i] = changed;
    Halve(*above, level, changed);
    above = &level;
  }
}

} // namespace platform::gl

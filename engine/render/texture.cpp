/*
 * Stores colours given as floats from 0 to 1 in an RGBA byte image and reads them back, treating
 * negative sizes as zero.
 */
#include "engine/render/texture.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

void PixelImage::Clear(int w, int h) {
  width = std::max(0, w);
  height = std::max(0, h);
  rgba.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
}

void PixelImage::Set(int x, int y, vec4 c) {
  if (x < 0 || y < 0 || x >= width || y >= height)
    return;
  uint8_t* p = &rgba[static_cast<size_t>(y * width + x) * 4];
  // Clamping comes first so that an out-of-range channel cannot wrap round in the byte; 0.5
  // becomes 127.5 and rounds to 128.
  for (int i = 0; i < 4; ++i)
    p[i] = static_cast<uint8_t>(std::lround(std::clamp(c[i], 0.0f, 1.0f) * 255.0f));
}

vec4 PixelImage::Get(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height)
    return vec4(0.0f);
  const uint8_t* p = &rgba[static_cast<size_t>(y * width + x) * 4];
  return vec4(p[0], p[1], p[2], p[3]) / 255.0f;
}

} // namespace engine

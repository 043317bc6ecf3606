#include "engine/render/texture.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace engine {

void PixelImage::Clear(int w, int h) {
  width = std::max(0, w);
  height = std::max(0, h);
  const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
  if (rgba.size() == bytes) {
    if (bytes > 0)
      std::memset(rgba.data(), 0, bytes);
    return;
  }
  // NOTE: a new size is copied from a zeroed block: a build for size (the browser's) fills a
  // vector byte by byte, and the interface atlas's 21 MB took a page's start 230 ms that way;
  // the copy is one memory copy (20 times faster there).
  const std::unique_ptr<uint8_t[]> zeros(new uint8_t[bytes]());
  rgba.assign(zeros.get(), zeros.get() + bytes);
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

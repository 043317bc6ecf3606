#include "platform/gl/pixel_atlas.hpp"

#include <algorithm>
#include <cmath>

namespace platform::gl {

PixelAtlas::PixelAtlas(int width, int height)
    : width_(width), height_(height), rgba_(static_cast<size_t>(width * height) * 4, 0) {}

std::optional<AtlasRect> PixelAtlas::Allocate(int w, int h, int padding) {
  const int pw = w + 2 * padding;
  const int ph = h + 2 * padding;
  if (pw > width_ || ph > height_)
    return std::nullopt;
  if (shelfX_ + pw > width_) {
    shelfY_ += shelfHeight_;
    shelfX_ = 0;
    shelfHeight_ = 0;
  }
  if (shelfY_ + ph > height_)
    return std::nullopt;
  AtlasRect r{shelfX_ + padding, shelfY_ + padding, w, h};
  shelfX_ += pw;
  shelfHeight_ = std::max(shelfHeight_, ph);
  return r;
}

void PixelAtlas::Set(int x, int y, engine::vec4 c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_)
    return;
  uint8_t* p = &rgba_[static_cast<size_t>(y * width_ + x) * 4];
  for (int i = 0; i < 4; ++i)
    p[i] = static_cast<uint8_t>(std::lround(std::clamp(c[i], 0.0f, 1.0f) * 255.0f));
}

engine::vec4 PixelAtlas::Get(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_)
    return engine::vec4(0.0f);
  const uint8_t* p = &rgba_[static_cast<size_t>(y * width_ + x) * 4];
  return engine::vec4(p[0], p[1], p[2], p[3]) / 255.0f;
}

engine::vec4 PixelAtlas::Uv(const AtlasRect& r) const {
  const float w = static_cast<float>(width_);
  const float h = static_cast<float>(height_);
  return engine::vec4(static_cast<float>(r.x) / w, static_cast<float>(r.y) / h,
                      static_cast<float>(r.x + r.width) / w,
                      static_cast<float>(r.y + r.height) / h);
}

} // namespace platform::gl

#pragma once
// Paints icons into a picture from signed-distance shapes, anti-aliased, premultiplied alpha.
// Coordinates run from -1 to 1 across the picture, y up.
#include <cmath>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/render/texture.hpp"

namespace game::scene_art {

namespace sdf {
using engine::vec2;
float Circle(vec2 p, vec2 c, float r);
float Box(vec2 p, vec2 c, vec2 half, float radius = 0.0f, float angleDeg = 0.0f);
float Segment(vec2 p, vec2 a, vec2 b, float r);
float Polygon(vec2 p, const std::vector<vec2>& points);
float Ring(vec2 p, vec2 c, float r, float halfWidth);
std::vector<vec2> StarPoints(vec2 c, float outer, float inner, int tips, float turnDeg = 90.0f);
inline float Union(float a, float b) {
  return a < b ? a : b;
}
inline float Subtract(float a, float b) {
  return a > -b ? a : -b;
}
inline float Intersect(float a, float b) {
  return a > b ? a : b;
}
} // namespace sdf

class IconPainter {
public:
  explicit IconPainter(engine::PixelImage& picture) : picture_(picture) {}

  // Later shapes are drawn shrunk by `scale` around `centre` (a symbol inside a badge).
  void SetFrame(engine::vec2 centre, float scale) {
    frameCentre_ = centre;
    frameScale_ = scale;
  }

  // Covers the inside of the shape (distance < 0) with `color` (straight alpha).
  template <class Shape> void Fill(Shape shape, engine::vec4 color) {
    FillWith(shape, [color](engine::vec2) { return color; });
  }
  // Like Fill, with the colour chosen per point (gradients).
  template <class Shape, class Paint> void FillWith(Shape shape, Paint paint) {
    const float px = 2.0f / static_cast<float>(picture_.width);
    for (int y = 0; y < picture_.height; ++y) {
      for (int x = 0; x < picture_.width; ++x) {
        const engine::vec2 p = PointOf(x, y);
        const float coverage = Coverage(shape(p) * frameScale_, px);
        if (coverage > 0.0f)
          Blend(x, y, paint(p), coverage);
      }
    }
  }
  // An outline of the shape's edge, `width` across (cell units).
  template <class Shape> void Stroke(Shape shape, float width, engine::vec4 color) {
    Fill([&](engine::vec2 p) { return std::abs(shape(p)) - width * 0.5f; }, color);
  }

private:
  engine::vec2 PointOf(int x, int y) const {
    return (CellPoint(x, y) - frameCentre_) / frameScale_;
  }
  engine::vec2 CellPoint(int x, int y) const {
    return engine::vec2((static_cast<float>(x) + 0.5f) / static_cast<float>(picture_.width),
                        (static_cast<float>(y) + 0.5f) / static_cast<float>(picture_.height)) *
               2.0f -
           1.0f;
  }
  static float Coverage(float distance, float px) {
    const float c = 0.5f - distance / px;
    return c < 0.0f ? 0.0f : (c > 1.0f ? 1.0f : c);
  }
  void Blend(int x, int y, engine::vec4 color, float coverage);

  engine::PixelImage& picture_;
  engine::vec2 frameCentre_{0.0f};
  float frameScale_ = 1.0f;
};

} // namespace game::scene_art

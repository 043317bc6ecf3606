/*
 * Signed distances, negative inside a shape, and the blend that lays a colour on one pixel.
 * IconPainter's fill turns a distance into coverage and calls Blend only where that is above zero.
 */
#include "game/scenes/art/icon_painter.hpp"

#include <algorithm>
#include <cmath>

namespace game::scene_art {

namespace sdf {

float Circle(vec2 p, vec2 c, float r) {
  return glm::length(p - c) - r;
}

float Box(vec2 p, vec2 c, vec2 half, float radius, float angleDeg) {
  vec2 d = p - c;
  if (angleDeg != 0.0f) {
    // Turning the point backwards equals turning the box forwards.
    const float a = glm::radians(-angleDeg);
    d = vec2(d.x * std::cos(a) - d.y * std::sin(a), d.x * std::sin(a) + d.y * std::cos(a));
  }
  // Shrinking by radius here and subtracting it below rounds the corners without growing the box:
  // half 0.5, radius 0.1, point 0.7 along x gives 0.3 - 0.1 = 0.2.
  const vec2 q = glm::abs(d) - half + radius;
  return glm::length(glm::max(q, vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

float Segment(vec2 p, vec2 a, vec2 b, float r) {
  const vec2 pa = p - a;
  const vec2 ba = b - a;
  // The floor keeps a == b from dividing zero by zero; the shape is then a circle.
  const float h = std::clamp(glm::dot(pa, ba) / std::max(glm::dot(ba, ba), 1e-8f), 0.0f, 1.0f);
  return glm::length(pa - ba * h) - r;
}

// Exact distance to a simple polygon, negative inside (even-odd rule).
float Polygon(vec2 p, const std::vector<vec2>& v) {
  // Squared until the final root; needs at least one corner.
  float d = glm::dot(p - v[0], p - v[0]);
  float s = 1.0f;
  for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
    const vec2 e = v[j] - v[i];
    const vec2 w = p - v[i];
    const vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
    d = std::min(d, glm::dot(b, b));
    const bool c1 = p.y >= v[i].y;
    const bool c2 = p.y < v[j].y;
    const bool c3 = e.x * w.y > e.y * w.x;
    // Flips for each edge a ray towards +x crosses; the half-open y test counts a shared corner
    // once.
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3))
      s = -s;
  }
  return s * std::sqrt(d);
}

float Ring(vec2 p, vec2 c, float r, float halfWidth) {
  return std::abs(glm::length(p - c) - r) - halfWidth;
}

std::vector<vec2> StarPoints(vec2 c, float outer, float inner, int tips, float turnDeg) {
  std::vector<vec2> pts;
  // 5 tips give 10 points, 36 degrees apart.
  for (int i = 0; i < tips * 2; ++i) {
    const float a =
        glm::radians(turnDeg) + static_cast<float>(i) * 3.14159265f / static_cast<float>(tips);
    const float r = (i % 2 == 0) ? outer : inner;
    pts.push_back(c + vec2(std::cos(a), std::sin(a)) * r);
  }
  return pts;
}

} // namespace sdf

void IconPainter::Blend(int x, int y, engine::vec4 color, float coverage) {
  const engine::vec4 dst = picture_.Get(x, y);
  const float a = color.a * coverage;
  const engine::vec4 src(engine::vec3(color) * a, a); // premultiplied
  picture_.Set(x, y, src + dst * (1.0f - a));
}

} // namespace game::scene_art

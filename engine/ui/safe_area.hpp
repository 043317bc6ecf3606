#pragma once
// The safe area: the part of the screen clear of a notch, a camera cut-out, rounded corners and
// the system's gesture bars. The platform reports it as insets from the four edges, in screen
// pixels; the interface lays out inside it, and only backdrops reach past it to the edges.
#include <algorithm>

#include "engine/core/math.hpp"

namespace engine {

struct ScreenInsets {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  friend bool operator==(const ScreenInsets&, const ScreenInsets&) = default;
};

// A rectangle in screen pixels, origin bottom-left.
struct ScreenRect {
  vec2 min{0.0f};
  vec2 max{0.0f};

  vec2 Size() const { return max - min; }
  vec2 Center() const { return (min + max) * 0.5f; }
  bool Contains(const ScreenRect& r, float slack = 0.0f) const {
    return r.min.x >= min.x - slack && r.min.y >= min.y - slack && r.max.x <= max.x + slack &&
           r.max.y <= max.y + slack;
  }
};

// The safe part of a width x height screen. Insets that leave less than a quarter of either
// side (a setting gone wrong) are scaled back until a quarter is left, so the game stays
// playable and visible rather than shrinking to nothing.
inline ScreenRect SafeAreaOf(int width, int height, ScreenInsets insets) {
  const float w = static_cast<float>(std::max(1, width));
  const float h = static_cast<float>(std::max(1, height));
  auto fit = [](float a, float b, float side) {
    a = std::max(0.0f, a);
    b = std::max(0.0f, b);
    const float room = 0.75f * side;
    if (a + b > room) {
      const float k = room / (a + b);
      a *= k;
      b *= k;
    }
    return vec2(a, b);
  };
  const vec2 x = fit(static_cast<float>(insets.left), static_cast<float>(insets.right), w);
  const vec2 y = fit(static_cast<float>(insets.bottom), static_cast<float>(insets.top), h);
  return {vec2(x.x, y.x), vec2(w - x.y, h - y.y)};
}

} // namespace engine

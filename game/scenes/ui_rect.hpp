#pragma once
// Where an interface element sits in the 1080 x 1920 reference layout, every vector by name:
// its size, the point of the parent it hangs from (anchor: -0.5..0.5 across the parent, from
// its centre) and its offset from that point. Builders write it with designated initialisers,
// leaving out what is zero:
//   Picture(stars, "Star", {.size = {80, 80}, .offset = {-60, 0}}, gold, Art("star"));
#include "engine/core/math.hpp"
#include "engine/ui/ui_elements.hpp"

namespace game::ui {

struct Rect {
  engine::vec2 size{0.0f};
  engine::vec2 anchor{0.0f};
  engine::vec2 offset{0.0f};
};

// Whether a picture takes presses (and so covers what lies under it) or lets them through.
enum class Presses { PassThrough, Take };

inline bool TakesPresses(Presses p) {
  return p == Presses::Take;
}

// Puts a rectangle on an element's transform.
inline void Place(engine::RectTransform& rt, const Rect& rect) {
  rt.size = rect.size;
  rt.anchor = rect.anchor;
  rt.offset = rect.offset;
}

} // namespace game::ui

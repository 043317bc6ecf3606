#pragma once
// How readable the interface's words are where they are drawn: every label that shows, in the
// order the interface draws (canvases by sort order, each depth first), against the pictures
// drawn before it under its centre, composited down to the first opaque one. A label with
// nothing opaque under it lies over the 3D world, which may be anything: it is read against
// both a black and a white world and the worse counts. Captions of buttons that cannot be
// pressed are left out (drawn dimmed on purpose).
#include <string>
#include <vector>

#include "engine/core/engine.hpp"

namespace testing_support {

struct TextContrast {
  std::string label; // the object's name
  std::string text;  // without rich-text tags
  float ratio = 0.0f;
  float needed = 4.5f; // 3 for large text
  bool overWorld = false;
  engine::vec4 color{1.0f};
  engine::vec4 background{0.0f}; // the opaque colour under it (over the world: the worse one)
};

// Text at or above `largeText` (or `largeBoldText` in bold) counts as large.
struct LargeText {
  float largeText;
  float largeBoldText;
};

// Every label that shows now, with its contrast.
std::vector<TextContrast> ShownTextContrasts(const engine::Engine& engine, LargeText large);

// WCAG contrast ratio of two opaque colours.
float ContrastRatio(engine::vec4 a, engine::vec4 b);
// `over` drawn over `under` (straight alpha).
engine::vec4 Over(engine::vec4 over, engine::vec4 under);

std::string Describe(const TextContrast& c);

} // namespace testing_support

#pragma once
// Tweens set up on an object by the scene and played by identifier, like the "in" and "out"
// slides of a display block.
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/tween/tweens.hpp"

namespace engine {

struct TweenPreset {
  std::string id;
  TweenKind kind = TweenKind::LocalMove;
  vec3 from{0.0f}; // the tween rewinds here when restarted
  vec3 to{0.0f};
  float duration = 0.3f;
  Ease ease = kDefaultEase;
  float delay = 0.0f; // seconds the tween holds at `from` before it moves
};

class TweenAnimation : public Component {
public:
  std::vector<TweenPreset> presets;
  std::vector<TweenHandle> running; // one slot per preset
};

} // namespace engine

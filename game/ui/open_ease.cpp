/*
 * Starts a countdown whenever the component is enabled and derives the panel's scale from the time
 * left, so enabling it midway starts the growth over.
 */
#include "game/ui/open_ease.hpp"

#include <algorithm>

#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/tween/tweens.hpp"
#include "game/ui/motion_settings.hpp"

namespace game {

void OpenEase::Apply(float scale) {
  engine::SceneObject& o = panel != nullptr ? *panel : gameObject();
  o.localScale = engine::vec3(scale, scale, 1.0f);
}

void OpenEase::OnEnable() {
  if (IsMotionReduced(engine().prefs())) {
    left_ = 0.0f;
    Apply(1.0f);
    return;
  }
  left_ = kSeconds;
  Apply(kFromScale);
}

void OpenEase::Update() {
  if (left_ <= 0.0f)
    return;
  left_ = std::max(0.0f, left_ - engine().time.unscaledDeltaTime);
  // With 0.09 s left, OutCubic gives 0.875, so the scale is 0.9875.
  const float t = engine::Evaluate(engine::Ease::OutCubic, 1.0f - left_ / kSeconds);
  Apply(kFromScale + (1.0f - kFromScale) * t);
}

} // namespace game

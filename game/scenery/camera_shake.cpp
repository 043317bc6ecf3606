#include "game/scenery/camera_shake.hpp"

#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/render/camera.hpp"
#include "game/ui/motion_settings.hpp"

namespace game {

void CameraShake::Shake() {
  if (IsMotionReduced(engine().prefs()))
    return;
  shaking_ = true;
  startedAt_ = engine().time.time;
}

void CameraShake::LateUpdate() {
  if (!shaking_)
    return;
  const float t = static_cast<float>(engine().time.time - startedAt_);
  if (t >= seconds) {
    shaking_ = false;
    return;
  }
  // Two sines of unrelated rates across the view: a jolt without a draw from the game's
  // random numbers, whose sequence the rolls rely on.
  const float fade = amplitude * (1.0f - t / seconds);
  const engine::vec3 across(std::sin(t * 71.0f) * fade, std::sin(t * 53.0f + 1.3f) * fade, 0.0f);
  engine::SceneObject& o = gameObject();
  o.SetWorldPosition(o.WorldPosition() + o.WorldRotation() * across);
}

CameraShake* CameraShake::OfMainCamera(const engine::Engine& engine) {
  engine::Camera* camera = engine.mainCamera();
  return camera ? camera->gameObject().GetComponent<CameraShake>() : nullptr;
}

} // namespace game

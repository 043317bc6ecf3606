#pragma once
// A short shake of the render camera when a penalty lands: after the camera brain has placed
// the camera each frame, a small, fading offset across the view is added to it. The next frame
// the brain places the camera afresh, so nothing adds up. Reduce motion turns it off.
#include "engine/core/component.hpp"

namespace game {

class CameraShake : public engine::Component {
public:
  float seconds = 0.35f;
  float amplitude = 0.18f; // world units at the start, fading to none

  // Starts a shake (again from full strength), unless the player reduced motion.
  void Shake();
  bool isShaking() const { return shaking_; }

  // Runs after the camera brain's, which is made before it on the camera.
  void LateUpdate() override;

  // The shake of the scene's main camera, or null.
  static CameraShake* OfMainCamera(const engine::Engine& engine);

private:
  bool shaking_ = false;
  double startedAt_ = 0.0;
};

} // namespace game

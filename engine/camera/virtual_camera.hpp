#pragma once
// Virtual cameras: among the active ones the highest priority is live and drives the render
// camera through a CameraBrain; a change of the live camera blends from the old view.
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace engine {

class Camera;

struct Lens {
  float fieldOfView = 60.0f; // vertical, degrees
};

// While enabled it is in the engine's camera registry.
class VirtualCamera : public Component {
public:
  int priority = 10;
  Lens lens;
  // Optional: keep this offset from a followed object and look at an object.
  SceneObject* follow = nullptr;
  vec3 followOffset{0.0f, 6.0f, 8.0f};
  SceneObject* lookAt = nullptr;

  uint64_t activationStamp() const { return stamp_; }
  vec3 ViewPosition() const;
  quat ViewRotation() const;

protected:
  void OnEnable() final;
  void OnDisable() final;
  void OnDetach() override;

private:
  uint64_t stamp_ = 0;
};

class CameraBrain : public Component {
public:
  float blendTime = 2.0f;
  VirtualCamera* live() const { return live_.get(); }
  bool isBlending() const { return blendElapsed_ < blendDuration_; }

  // Picks the live camera and moves the render camera (after everything else has moved).
  void LateUpdate() override;

private:
  Ref<Camera> camera_;
  Ref<VirtualCamera> live_;
  bool hasShownACamera_ = false; // a change blends even when the live camera was destroyed
  vec3 fromPos{0.0f};
  quat fromRot{1, 0, 0, 0};
  float fromFov = 60.0f;
  float blendElapsed_ = 0.0f;
  float blendDuration_ = 0.0f;
};

} // namespace engine

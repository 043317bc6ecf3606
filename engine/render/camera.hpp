#pragma once
#include <cstdint>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/physics/geometry.hpp"

namespace engine {

// The render camera. It looks along its object's local -z; the field of view is vertical.
// While enabled it is in the engine's camera registry.
class Camera : public Component {
public:
  float fieldOfView = 60.0f;
  float nearClip = 0.1f;
  float farClip = 500.0f;
  bool isMain = true;
  vec4 clearColor{0.45f, 0.70f, 0.90f, 1.0f};
  // The haze that fades far things into the sky's horizon colour: it starts at fogStart and is
  // all but complete (95 %) at fogDistance; a fogDistance of 0 is a third of farClip.
  float fogStart = 0.0f;
  float fogDistance = 0.0f;

  float aspect() const;
  mat4 ViewMatrix() const;
  mat4 ProjectionMatrix() const;
  // Screen pixels with the origin bottom-left; z is the distance in front of the camera.
  vec3 WorldToScreenPoint(vec3 world) const;
  Ray ScreenPointToRay(vec2 screen) const;

protected:
  void OnAttach() override;
  void OnEnable() final;
  void OnDisable() final;
  void OnDetach() override;

private:
  friend class CameraRegistry;
  uint64_t creationOrder_ = 0;
  // The view of the world transform with this stamp (SceneObject::worldStamp): screen points
  // of many world points in a frame (a die's corners) share one inverse.
  mutable uint64_t viewStamp_ = 0;
  mutable mat4 view_{1.0f};
  // The projection of these lens values, kept while they hold.
  mutable vec4 projectionOf_{0.0f};
  mutable mat4 projection_{0.0f};
};

} // namespace engine

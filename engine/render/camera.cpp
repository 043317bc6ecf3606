/*
 * Turns a camera's lens values and its object's world transform into view and projection matrices,
 * and converts points between world and screen pixels. Both conversions go through the two matrix
 * getters, which keep their last result and rebuild it when its inputs change. Attaching takes a
 * creation number, enabling enters the registry, and both disabling and detaching ask it to remove
 * the camera.
 */
#include "engine/render/camera.hpp"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/camera/camera_registry.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"

namespace engine {

void Camera::OnAttach() {
  creationOrder_ = engine().cameras.NextCreationOrder();
}

void Camera::OnEnable() {
  engine().cameras.Add(*this);
}

void Camera::OnDisable() {
  engine().cameras.Remove(*this);
}

void Camera::OnDetach() {
  engine().cameras.Remove(*this);
}

float Camera::aspect() const {
  const Engine& e = engine();
  return static_cast<float>(std::max(1, e.screenWidth)) /
         static_cast<float>(std::max(1, e.screenHeight));
}

mat4 Camera::ViewMatrix() const {
  const SceneObject& o = gameObject();
  // The stamp changes with the object's world position and rotation, which are all the view
  // is made of.
  const uint64_t stamp = o.worldStamp();
  if (stamp != viewStamp_) {
    // The object's scale is left out, so a scaled object does not distort the view.
    const mat4 world =
        glm::translate(mat4(1.0f), o.WorldPosition()) * glm::mat4_cast(o.WorldRotation());
    view_ = glm::inverse(world);
    viewStamp_ = stamp;
  }
  return view_;
}

mat4 Camera::ProjectionMatrix() const {
  const vec4 lens(fieldOfView, aspect(), nearClip, farClip);
  // A zero at [3][2] marks a projection not built yet.
  if (lens != projectionOf_ || projection_[3][2] == 0.0f) {
    projection_ = glm::perspective(glm::radians(lens.x), lens.y, lens.z, lens.w);
    projectionOf_ = lens;
  }
  return projection_;
}

vec3 Camera::WorldToScreenPoint(vec3 world) const {
  const vec4 view = ViewMatrix() * vec4(world, 1.0f);
  const vec4 clip = ProjectionMatrix() * view;
  const float w = clip.w != 0.0f ? clip.w : 1e-6f;
  const vec3 ndc = vec3(clip) / w;
  const Engine& e = engine();
  return vec3((ndc.x * 0.5f + 0.5f) * static_cast<float>(e.screenWidth),
              (ndc.y * 0.5f + 0.5f) * static_cast<float>(e.screenHeight), -view.z);
}

Ray Camera::ScreenPointToRay(vec2 screen) const {
  const Engine& e = engine();
  const vec2 ndc(screen.x / static_cast<float>(std::max(1, e.screenWidth)) * 2.0f - 1.0f,
                 screen.y / static_cast<float>(std::max(1, e.screenHeight)) * 2.0f - 1.0f);
  const mat4 inv = glm::inverse(ProjectionMatrix() * ViewMatrix());
  // The inverse of a perspective matrix gives homogeneous points, so each needs its own divide by
  // w before the two are subtracted.
  vec4 nearP = inv * vec4(ndc, -1.0f, 1.0f);
  vec4 farP = inv * vec4(ndc, 1.0f, 1.0f);
  nearP /= nearP.w;
  farP /= farP.w;
  Ray r;
  r.origin = vec3(nearP);
  r.direction = glm::normalize(vec3(farP - nearP));
  return r;
}

} // namespace engine

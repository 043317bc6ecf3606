/*
 * Virtual cameras compute a desired view, and CameraBrain copies the live one's view onto its own
 * object and the Camera beside it. Enabling stamps and registers a virtual camera; each LateUpdate
 * asks the registry for the winner and either blends towards it or snaps to it.
 */
#include "engine/camera/virtual_camera.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/camera/camera_registry.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/render/camera.hpp"
#include "engine/tween/tweens.hpp"

namespace engine {

// The order of activation decides between equal priorities.
void VirtualCamera::OnEnable() {
  stamp_ = engine().NextStamp();
  engine().cameras.Add(*this);
}

void VirtualCamera::OnDisable() {
  engine().cameras.Remove(*this);
}

void VirtualCamera::OnDetach() {
  // Also covers removal without a preceding OnDisable; removing a camera that has already left
  // does nothing.
  engine().cameras.Remove(*this);
}

vec3 VirtualCamera::ViewPosition() const {
  if (follow)
    return follow->WorldPosition() + followOffset;
  return gameObject().WorldPosition();
}

quat VirtualCamera::ViewRotation() const {
  if (lookAt) {
    const vec3 from = ViewPosition();
    const vec3 dir = lookAt->WorldPosition() - from;
    // A target at the view position gives no direction to normalize, so the object's own rotation
    // is used instead.
    if (glm::length(dir) > 1e-5f) {
      return glm::quatLookAt(glm::normalize(dir), vec3(0, 1, 0));
    }
  }
  return gameObject().WorldRotation();
}

void CameraBrain::LateUpdate() {
  if (!camera_)
    camera_ = gameObject().GetComponent<Camera>();
  Camera* cam = camera_.get();
  if (!cam)
    return;
  VirtualCamera* next = engine().cameras.LiveVirtualCamera();
  if (!next)
    return;
  if (live_ != next) {
    // A blend starts from the current view, even halfway through another blend, so the picture
    // does not jump. The first camera shown has nothing to blend from and gets a zero duration.
    if (hasShownACamera_) {
      fromPos = gameObject().WorldPosition();
      fromRot = gameObject().WorldRotation();
      fromFov = cam->fieldOfView;
      blendElapsed_ = 0.0f;
      blendDuration_ = blendTime;
    } else {
      blendElapsed_ = blendDuration_ = 0.0f;
    }
    live_ = next;
    hasShownACamera_ = true;
  }
  // Read again every frame, so a blend follows a moving target.
  const vec3 toPos = live_->ViewPosition();
  const quat toRot = live_->ViewRotation();
  const float toFov = live_->lens.fieldOfView;
  if (blendElapsed_ < blendDuration_) {
    blendElapsed_ += engine().time.deltaTime;
    const float t = Evaluate(Ease::InOutSine, blendElapsed_ / blendDuration_);
    gameObject().SetWorldPosition(glm::mix(fromPos, toPos, t));
    gameObject().SetWorldRotation(glm::slerp(fromRot, toRot, t));
    cam->fieldOfView = glm::mix(fromFov, toFov, t);
  } else {
    gameObject().SetWorldPosition(toPos);
    gameObject().SetWorldRotation(toRot);
    cam->fieldOfView = toFov;
  }
}

} // namespace engine

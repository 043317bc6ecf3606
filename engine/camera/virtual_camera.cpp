#include "engine/camera/virtual_camera.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/engine.hpp"
#include "engine/render/camera.hpp"
#include "engine/tween/tweens.hpp"

namespace engine {

// The order of activation decides between equal priorities.
void VirtualCamera::OnEnable() {
  stamp_ = engine().NextStamp();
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
    if (glm::length(dir) > 1e-5f) {
      return glm::quatLookAt(glm::normalize(dir), vec3(0, 1, 0));
    }
  }
  return gameObject().WorldRotation();
}

VirtualCamera* CameraBrain::Choose() const {
  VirtualCamera* best = nullptr;
  Engine& e = engine();
  struct Walk {
    VirtualCamera*& best;
    void operator()(SceneObject& o) {
      if (!o.activeSelf())
        return;
      if (auto* v = o.GetComponent<VirtualCamera>(); v && v->enabled()) {
        if (!best || v->priority > best->priority ||
            (v->priority == best->priority && v->activationStamp() > best->activationStamp())) {
          best = v;
        }
      }
      for (auto& c : o.children())
        (*this)(*c);
    }
  };
  // Cameras are few; a linear scan of the scene is cheap enough per frame. Objects kept
  // across scene loads count as much as the scene's own.
  for (auto& root : e.sceneRoots())
    Walk{best}(*root);
  for (auto& root : e.persistentRoots())
    Walk{best}(*root);
  return best;
}

void CameraBrain::LateUpdate() {
  Camera* cam = gameObject().GetComponent<Camera>();
  if (!cam)
    return;
  VirtualCamera* next = Choose();
  if (!next)
    return;
  if (next != live_) {
    if (live_) {
      fromPos = gameObject().WorldPosition();
      fromRot = gameObject().WorldRotation();
      fromFov = cam->fieldOfView;
      blendElapsed_ = 0.0f;
      blendDuration_ = blendTime;
    } else {
      blendElapsed_ = blendDuration_ = 0.0f;
    }
    live_ = next;
  }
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

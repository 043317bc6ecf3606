/*
 * Keeps non-owning pointers to the enabled cameras in two lists and picks from them by a linear
 * scan. Cameras must therefore be removed before they are freed.
 */
#include "engine/camera/camera_registry.hpp"

#include <algorithm>

#include "engine/camera/virtual_camera.hpp"
#include "engine/render/camera.hpp"

namespace engine {

Camera* CameraRegistry::mainCamera() const {
  for (Camera* c : cameras_) {
    if (c->isMain && c->isActiveAndEnabled())
      return c;
  }
  return nullptr;
}

VirtualCamera* CameraRegistry::LiveVirtualCamera() const {
  VirtualCamera* best = nullptr;
  for (VirtualCamera* v : virtualCameras_) {
    if (!v->isActiveAndEnabled())
      continue; // on its way out: its OnDisable is running
    // Priority 20 beats 10 whatever the stamps; at equal priority, stamp 7 beats stamp 5. The
    // list's own order therefore does not matter.
    if (!best || v->priority > best->priority ||
        (v->priority == best->priority && v->activationStamp() > best->activationStamp())) {
      best = v;
    }
  }
  return best;
}

void CameraRegistry::Add(Camera& camera) {
  if (std::find(cameras_.begin(), cameras_.end(), &camera) != cameras_.end())
    return;
  // Inserts before the first camera created later, so re-enabling one restores its old place:
  // order 2 goes between 1 and 3. mainCamera relies on this to return the earliest.
  const auto at = std::find_if(cameras_.begin(), cameras_.end(), [&camera](const Camera* c) {
    return c->creationOrder_ > camera.creationOrder_;
  });
  cameras_.insert(at, &camera);
}

void CameraRegistry::Remove(Camera& camera) {
  cameras_.erase(std::remove(cameras_.begin(), cameras_.end(), &camera), cameras_.end());
}

void CameraRegistry::Add(VirtualCamera& camera) {
  if (std::find(virtualCameras_.begin(), virtualCameras_.end(), &camera) == virtualCameras_.end())
    virtualCameras_.push_back(&camera);
}

void CameraRegistry::Remove(VirtualCamera& camera) {
  virtualCameras_.erase(std::remove(virtualCameras_.begin(), virtualCameras_.end(), &camera),
                        virtualCameras_.end());
}

} // namespace engine

#pragma once
// The cameras that are on: render cameras and virtual cameras add themselves when they are
// enabled and leave when they are disabled or destroyed, so choosing one never searches the
// scene.
#include <cstdint>
#include <vector>

namespace engine {

class Camera;
class VirtualCamera;

class CameraRegistry {
public:
  CameraRegistry() {
    cameras_.reserve(4);
    virtualCameras_.reserve(16);
  }
  CameraRegistry(const CameraRegistry&) = delete;
  CameraRegistry& operator=(const CameraRegistry&) = delete;

  // The camera taps and the fly-in of pop-ups look through: of the enabled cameras marked
  // main, the one created first.
  Camera* mainCamera() const;
  // The live virtual camera: the highest priority, and among equals the one enabled last.
  VirtualCamera* LiveVirtualCamera() const;

  const std::vector<Camera*>& cameras() const { return cameras_; }
  const std::vector<VirtualCamera*>& virtualCameras() const { return virtualCameras_; }

private:
  friend class Camera;
  friend class VirtualCamera;
  uint64_t NextCreationOrder() { return ++creations_; }
  void Add(Camera& camera);
  void Remove(Camera& camera);
  void Add(VirtualCamera& camera);
  void Remove(VirtualCamera& camera);

  std::vector<Camera*> cameras_; // in creation order
  std::vector<VirtualCamera*> virtualCameras_;
  uint64_t creations_ = 0;
};

} // namespace engine

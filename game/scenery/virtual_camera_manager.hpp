#pragma once
// Which virtual camera is live at the start of a level.
#include "engine/camera/virtual_camera.hpp"
#include "engine/core/component.hpp"

namespace game {

class VirtualCameraManager : public engine::Component {
public:
  engine::VirtualCamera* playerCamera = nullptr;
  engine::VirtualCamera* environmentCamera = nullptr;
  engine::VirtualCamera* levelTwoPlayerCam = nullptr;

  void LevelOneCameras();
  void LevelTwoCameras();

private:
  [[nodiscard]] engine::Sequence LevelTwoTransition();
};

// Keeps the horizontal field of view of one virtual camera on every screen shape.
class CameraSettings : public engine::Component {
public:
  float horizontalFoV = 38.55f;
  engine::VirtualCamera* _camera = nullptr;

  void Update() override;
  // The vertical field of view that keeps `horizontalFoV` on a W x H screen.
  static float VerticalFieldOfView(float horizontalFoV, float width, float height);
};

} // namespace game

/*
 * Sets camera priorities for the first two levels and keeps a virtual camera's lens matched to the
 * screen shape. Level two switches in two stages, the second run by a coroutine half a second
 * later.
 */
#include "game/scenery/virtual_camera_manager.hpp"

#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"

namespace game {

void VirtualCameraManager::LevelOneCameras() {
  if (playerCamera)
    playerCamera->priority = 0;
  if (environmentCamera)
    environmentCamera->priority = 1;
}

// The environment camera drops to 0 here and returns to 1 only in LevelTwoTransition, which also
// lowers the level two player camera.
void VirtualCameraManager::LevelTwoCameras() {
  if (playerCamera) {
    playerCamera->priority = 0;
    playerCamera->gameObject().SetActive(false);
  }
  if (levelTwoPlayerCam)
    levelTwoPlayerCam->gameObject().SetActive(true);
  if (environmentCamera)
    environmentCamera->priority = 0;
  StartCoroutine(LevelTwoTransition());
}

engine::Sequence VirtualCameraManager::LevelTwoTransition() {
  co_await engine::WaitSeconds(0.5);
  if (levelTwoPlayerCam)
    levelTwoPlayerCam->priority = 0;
  if (environmentCamera)
    environmentCamera->priority = 1;
}

float CameraSettings::VerticalFieldOfView(float horizontalFoV, float width, float height) {
  // A square screen returns the horizontal angle unchanged; 38.55 degrees on a screen twice as
  // high as wide gives about 70.
  return 2.0f * std::atan(std::tan(horizontalFoV * 0.5f * 0.017453292f) * height / width) *
         57.29578f;
}

void CameraSettings::Update() {
  if (!_camera)
    return;
  const engine::Engine& e = engine();
  _camera->lens.fieldOfView = VerticalFieldOfView(horizontalFoV, static_cast<float>(e.screenWidth),
                                                  static_cast<float>(e.screenHeight));
}

} // namespace game

/*
 * Recomputes the fog range of the camera on its own object every frame.
 */
#include "game/scenery/scenery_haze.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/render/camera.hpp"

namespace game {

void SceneryHaze::LateUpdate() {
  auto* camera = gameObject().GetComponent<engine::Camera>();
  if (camera == nullptr)
    return;
  // At the defaults, a camera 30 units from the centre gets fogStart 50 and fogDistance 130.
  const float start = glm::distance(gameObject().WorldPosition(), boardCentre) + clearBeyond;
  camera->fogStart = start;
  camera->fogDistance = start + depth;
}

} // namespace game

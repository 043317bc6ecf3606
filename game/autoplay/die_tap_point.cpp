/*
 * Carries the box centre, local to the die, through its world matrix with w = 1, so that the die's
 * translation counts, then projects it.
 */
#include "game/autoplay/die_tap_point.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/render/camera.hpp"

namespace game {

engine::vec3 DieTapPoint(const engine::SceneObject& die, const engine::Camera& camera) {
  engine::vec3 centre = die.WorldPosition();
  if (const auto* box = die.GetComponent<engine::BoxCollider>())
    centre = engine::vec3(die.WorldMatrix() * engine::vec4(box->center, 1.0f));
  return camera.WorldToScreenPoint(centre);
}

} // namespace game

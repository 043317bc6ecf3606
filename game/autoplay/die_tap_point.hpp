#pragma once
// Where the automatic players put a finger to tap the die.
#include "engine/core/math.hpp"

namespace engine {
class Camera;
class SceneObject;
} // namespace engine

namespace game {

// The centre of the die's collider (of the die itself without one) on the screen as `camera`
// shows it, in pixels; z is the depth, at most 0 when the die lies behind the camera.
engine::vec3 DieTapPoint(const engine::SceneObject& die, const engine::Camera& camera);

} // namespace game

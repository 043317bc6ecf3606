#pragma once
// Math types shared by the engine and the game. Space is right-handed, y up; a camera looks
// along its local -z. Euler angles are degrees, applied z first, then x, then y.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using vec2 = glm::vec2;
using vec3 = glm::vec3;
using vec4 = glm::vec4;
using quat = glm::quat;
using mat3 = glm::mat3;
using mat4 = glm::mat4;

quat QuatFromEuler(vec3 degrees);
vec3 EulerFromQuat(quat q);
float WrapAngle(float degrees); // into (-180, 180]
float MoveTowards(float current, float target, float maxDelta);
vec3 MoveTowards(vec3 current, vec3 target, float maxDistance);

} // namespace engine

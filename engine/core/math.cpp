#include "engine/core/math.hpp"

#include <cmath>

namespace engine {

quat QuatFromEuler(vec3 d) {
  const vec3 r = glm::radians(d);
  const quat qx = glm::angleAxis(r.x, vec3(1, 0, 0));
  const quat qy = glm::angleAxis(r.y, vec3(0, 1, 0));
  const quat qz = glm::angleAxis(r.z, vec3(0, 0, 1));
  return qy * qx * qz;
}

vec3 EulerFromQuat(quat q) {
  // Inverse of QuatFromEuler (Y * X * Z order).
  const mat3 m = glm::mat3_cast(glm::normalize(q));
  // m = Ry * Rx * Rz; m[2][1] (column 2, row 1) = -sin(x)
  const float sx = glm::clamp(-m[2][1], -1.0f, 1.0f);
  float x = std::asin(sx);
  float y;
  float z;
  if (std::abs(sx) < 0.99999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  vec3 e = glm::degrees(vec3(x, y, z));
  for (int i = 0; i < 3; ++i) {
    if (e[i] < 0.0f)
      e[i] += 360.0f;
  }
  return e;
}

float WrapAngle(float a) {
  a = std::fmod(a, 360.0f);
  if (a > 180.0f)
    a -= 360.0f;
  if (a <= -180.0f)
    a += 360.0f;
  return a;
}

float MoveTowards(float current, float target, float maxDelta) {
  if (std::abs(target - current) <= maxDelta)
    return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

vec3 MoveTowards(vec3 current, vec3 target, float maxDistance) {
  const vec3 d = target - current;
  const float len = glm::length(d);
  if (len == 0.0f || len <= maxDistance)
    return target;
  return current + d / len * maxDistance;
}

} // namespace engine

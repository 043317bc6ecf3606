#include "engine/core/math.hpp"

#include <cmath>

namespace engine {

quat QuatFromEuler(vec3 d) {
  // qy * qx * qz multiplied out: one sine and cosine per half angle, no quaternion products
  // (tweens turn hundreds of objects a frame through here).
  const vec3 h = glm::radians(d) * 0.5f;
  const float sx = std::sin(h.x), cx = std::cos(h.x);
  const float sy = std::sin(h.y), cy = std::cos(h.y);
  const float sz = std::sin(h.z), cz = std::cos(h.z);
  return quat(cy * cx * cz + sy * sx * sz,  // w
              cy * sx * cz + sy * cx * sz,  // x
              sy * cx * cz - cy * sx * sz,  // y
              cy * cx * sz - sy * sx * cz); // z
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

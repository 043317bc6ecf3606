#include "engine/physics/geometry.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {
namespace {

// Added to every |cos| between axes so that near-parallel edges, whose cross product is
// almost zero, cannot fake a separating axis through rounding.
constexpr float kParallelEpsilon = 1e-5f;

glm::vec3 AnyPerpendicular(const glm::vec3& v) {
  const glm::vec3 other = std::abs(v.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
  return glm::normalize(glm::cross(v, other));
}

// Unit axes along the matrix columns, squared up; a zero column (zero scale) gets a direction
// perpendicular to the others.
glm::mat3 SquareAxes(const glm::mat3& m) {
  std::array<int, 3> order = {0, 1, 2};
  std::sort(order.begin(), order.end(),
            [&](int i, int j) { return glm::length(m[i]) > glm::length(m[j]); });
  glm::mat3 axes(1.0f);
  const glm::vec3 first = m[order[0]];
  const float firstLength = glm::length(first);
  axes[order[0]] = firstLength > 0.0f ? first / firstLength : glm::vec3(1, 0, 0);
  const glm::vec3 second = m[order[1]] - glm::dot(m[order[1]], axes[order[0]]) * axes[order[0]];
  const float secondLength = glm::length(second);
  axes[order[1]] = secondLength > 1e-12f ? second / secondLength : AnyPerpendicular(axes[order[0]]);
  axes[order[2]] = glm::cross(axes[order[0]], axes[order[1]]);
  return axes;
}

} // namespace

Obb MakeWorldObb(const glm::vec3& center, const glm::vec3& size, const glm::mat4& localToWorld) {
  const glm::mat3 linear(localToWorld);
  Obb box;
  box.center = glm::vec3(localToWorld * glm::vec4(center, 1.0f));
  box.axes = SquareAxes(linear);
  for (int i = 0; i < 3; ++i)
    box.halfExtents[i] = 0.5f * std::abs(size[i]) * glm::length(linear[i]);
  return box;
}

bool Overlaps(const Obb& a, const Obb& b) {
  // Everything in a's frame: r[i][j] = cos between a's axis i and b's axis j.
  float r[3][3], absR[3][3];
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      r[i][j] = glm::dot(a.axes[i], b.axes[j]);
      absR[i][j] = std::abs(r[i][j]) + kParallelEpsilon;
    }
  }
  const glm::vec3 d = b.center - a.center;
  const float t[3] = {glm::dot(d, a.axes[0]), glm::dot(d, a.axes[1]), glm::dot(d, a.axes[2])};
  const glm::vec3& ea = a.halfExtents;
  const glm::vec3& eb = b.halfExtents;

  for (int i = 0; i < 3; ++i) { // a's face normals
    const float rb = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
    if (std::abs(t[i]) > ea[i] + rb)
      return false;
  }
  for (int j = 0; j < 3; ++j) { // b's face normals
    const float ra = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j];
    const float distance = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
    if (std::abs(distance) > ra + eb[j])
      return false;
  }
  for (int i = 0; i < 3; ++i) { // cross products of an edge of a and an edge of b
    const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      const float ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
      const float rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
      const float distance = t[i2] * r[i1][j] - t[i1] * r[i2][j];
      if (std::abs(distance) > ra + rb)
        return false;
    }
  }
  return true;
}

std::optional<float> Intersect(const Ray& ray, const Obb& box) {
  // Slabs in the box's frame: the ray is inside all three between tEnter and tExit.
  const glm::vec3 offset = ray.origin - box.center;
  float tEnter = 0.0f; // a box behind the origin never counts
  float tExit = INFINITY;
  for (int i = 0; i < 3; ++i) {
    const float origin = glm::dot(offset, box.axes[i]);
    const float direction = glm::dot(ray.direction, box.axes[i]);
    const float half = box.halfExtents[i];
    if (direction == 0.0f) {
      if (std::abs(origin) > half)
        return std::nullopt; // parallel to this slab, outside it
      continue;
    }
    float tNear = (-half - origin) / direction;
    float tFar = (half - origin) / direction;
    if (tNear > tFar)
      std::swap(tNear, tFar);
    tEnter = std::max(tEnter, tNear);
    tExit = std::min(tExit, tFar);
    if (tEnter > tExit)
      return std::nullopt;
  }
  return tEnter;
}

} // namespace engine

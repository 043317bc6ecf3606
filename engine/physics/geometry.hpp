#pragma once
// Oriented boxes and rays: the shapes of the physics-lite layer (trigger overlaps, taps).
#include <optional>

#include <glm/glm.hpp>

namespace engine {

struct Obb {
  glm::vec3 center{0.0f};
  glm::vec3 halfExtents{0.5f};
  glm::mat3 axes{1.0f}; // columns: the box's unit axes in world space
};

struct Ray {
  glm::vec3 origin{0.0f};
  glm::vec3 direction{0.0f, 0.0f, -1.0f};
};

// The world box of a box of `size` around `center` in an object's space, placed by the
// object's `localToWorld` matrix (rotation and non-uniform scale; a shear, which only a
// rotated child of a non-uniformly scaled parent has, is approximated by square axes).
Obb MakeWorldObb(const glm::vec3& center, const glm::vec3& size, const glm::mat4& localToWorld);

// Separating-axis test over the 15 axes of two boxes. Touching boxes overlap.
bool Overlaps(const Obb& a, const Obb& b);

// The ray parameter t >= 0 where the ray enters the box (origin + t * direction; the distance
// when the direction is a unit vector), 0 when the origin is inside, nullopt when the ray
// misses the box or the box lies behind it. Grazing an edge or a face counts as a hit.
std::optional<float> Intersect(const Ray& ray, const Obb& box);

} // namespace engine

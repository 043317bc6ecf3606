#pragma once
// Meshes are plain data made in code; the renderer uploads them once.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.hpp"

namespace engine {

struct Vertex {
  vec3 position;
  vec3 normal;
  vec2 uv;
};

struct Mesh {
  std::string name;
  std::vector<Vertex> vertices;
  std::vector<uint32_t> indices;
  vec3 boundsMin{0.0f};
  vec3 boundsMax{0.0f};
  void ComputeBounds();
};

namespace meshes {
std::shared_ptr<const Mesh> Box(vec3 size = vec3(1.0f));
std::shared_ptr<const Mesh> Cylinder(float radius, float height, int segments = 24);
std::shared_ptr<const Mesh> Sphere(float radius, int rings = 12, int segments = 24);
std::shared_ptr<const Mesh> Plane(vec2 size, vec2 uvRepeat = vec2(1.0f)); // in x/z, facing +y
} // namespace meshes

} // namespace engine

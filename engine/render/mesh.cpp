/*
 * Builds box, cylinder, sphere and plane meshes centred on the origin, as vertex lists with
 * triangle indices. Each builder pushes its vertices, indexes them counter-clockwise as seen from
 * the side the normals point to, and computes the bounds last, once the positions are in place.
 * Vertices are shared within a smooth surface and duplicated where the normal or the texture
 * coordinate jumps.
 */
#include "engine/render/mesh.hpp"

#include <cmath>

namespace engine {

void Mesh::ComputeBounds() {
  // An empty mesh keeps the bounds it had. Otherwise they start from the first vertex, not from
  // zero, so a mesh away from the origin is not stretched to include it.
  if (vertices.empty())
    return;
  boundsMin = boundsMax = vertices[0].position;
  for (auto& v : vertices) {
    boundsMin = glm::min(boundsMin, v.position);
    boundsMax = glm::max(boundsMax, v.position);
  }
}

namespace meshes {

std::shared_ptr<const Mesh> Box(vec3 size) {
  auto m = std::make_shared<Mesh>();
  m->name = "box";
  m->vertices.reserve(24); // four corners a face
  m->indices.reserve(36);
  const vec3 h = size * 0.5f;
  const vec3 n[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const vec3& normal : n) {
    // Two axes spanning the face.
    const vec3 u = std::abs(normal.y) > 0.5f ? vec3(1, 0, 0) : glm::cross(vec3(0, 1, 0), normal);
    // For the +x face u is (0, 0, -1) and v is (0, 1, 0). As u cross v gives the normal back, the
    // corner order below runs counter-clockwise from outside. The y faces need their own u because
    // the cross product with the y axis would be zero there.
    const vec3 v = glm::cross(normal, u);
    const uint32_t base = static_cast<uint32_t>(m->vertices.size());
    const vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const vec2& c : corners) {
      const vec3 p = (normal + u * c.x + v * c.y) * h;
      m->vertices.push_back(Vertex{p, normal, (c + 1.0f) * 0.5f});
    }
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
      m->indices.push_back(base + i);
  }
  m->ComputeBounds();
  return m;
}

std::shared_ptr<const Mesh> Cylinder(float radius, float height, int segments) {
  auto m = std::make_shared<Mesh>();
  m->name = "cylinder";
  const float hh = height * 0.5f;
  constexpr float kTau = 6.28318530718f;
  // The first column is repeated at the end, so u can reach 1 at the seam instead of jumping back
  // to 0. The segment count must be above 0, as it is a divisor.
  for (int i = 0; i <= segments; ++i) {
    const float a = kTau * static_cast<float>(i) / static_cast<float>(segments);
    const vec3 dir(std::cos(a), 0.0f, std::sin(a));
    const float u = static_cast<float>(i) / static_cast<float>(segments);
    m->vertices.push_back(Vertex{dir * radius + vec3(0, -hh, 0), dir, {u, 0}});
    m->vertices.push_back(Vertex{dir * radius + vec3(0, hh, 0), dir, {u, 1}});
  }
  for (int i = 0; i < segments; ++i) {
    // Column i has its bottom vertex at 2i and its top one at 2i + 1.
    const uint32_t b = static_cast<uint32_t>(i * 2);
    for (uint32_t k : {b, b + 1, b + 3, b, b + 3, b + 2})
      m->indices.push_back(k);
  }
  // The caps repeat the rim with vertical normals, keeping the edge sharp. With 24 segments that
  // is 50 side vertices and 26 for each cap.
  for (int cap = 0; cap < 2; ++cap) {
    const float y = cap ? hh : -hh;
    const vec3 normal(0, cap ? 1.0f : -1.0f, 0);
    const uint32_t centre = static_cast<uint32_t>(m->vertices.size());
    m->vertices.push_back(Vertex{{0, y, 0}, normal, {0.5f, 0.5f}});
    for (int i = 0; i <= segments; ++i) {
      const float a = kTau * static_cast<float>(i) / static_cast<float>(segments);
      const vec3 dir(std::cos(a), 0.0f, std::sin(a));
      m->vertices.push_back(
          Vertex{dir * radius + vec3(0, y, 0), normal, vec2(0.5f) + vec2(dir.x, dir.z) * 0.5f});
    }
    for (int i = 0; i < segments; ++i) {
      const uint32_t a = centre + 1 + static_cast<uint32_t>(i);
      // Angles run from +x towards +z, which is clockwise seen from above, so the top cap reverses
      // the order.
      if (cap) {
        for (uint32_t k : {centre, a + 1, a})
          m->indices.push_back(k);
      } else {
        for (uint32_t k : {centre, a, a + 1})
          m->indices.push_back(k);
      }
    }
  }
  m->ComputeBounds();
  return m;
}

std::shared_ptr<const Mesh> Sphere(float radius, int rings, int segments) {
  auto m = std::make_shared<Mesh>();
  m->name = "sphere";
  constexpr float kPi = 3.14159265359f;
  // Rows run from the +y pole down to the -y pole, each with a repeated seam column: 12 rings and
  // 24 segments give 13 * 25 = 325 vertices.
  for (int r = 0; r <= rings; ++r) {
    const float phi = kPi * static_cast<float>(r) / static_cast<float>(rings);
    for (int s = 0; s <= segments; ++s) {
      const float th = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
      const vec3 n(std::sin(phi) * std::cos(th), std::cos(phi), std::sin(phi) * std::sin(th));
      m->vertices.push_back(Vertex{n * radius,
                                   n,
                                   {static_cast<float>(s) / static_cast<float>(segments),
                                    static_cast<float>(r) / static_cast<float>(rings)}});
    }
  }
  const uint32_t row = static_cast<uint32_t>(segments + 1);
  for (uint32_t r = 0; r < static_cast<uint32_t>(rings); ++r) {
    for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
      const uint32_t a = r * row + s;
      for (uint32_t k : {a, a + 1, a + row + 1, a, a + row + 1, a + row})
        m->indices.push_back(k);
    }
  }
  m->ComputeBounds();
  return m;
}

std::shared_ptr<const Mesh> Plane(vec2 size, vec2 uvRepeat) {
  auto m = std::make_shared<Mesh>();
  m->name = "plane";
  const vec2 h = size * 0.5f;
  const vec3 up(0, 1, 0);
  m->vertices = {{{-h.x, 0, -h.y}, up, {0, 0}},
                 {{h.x, 0, -h.y}, up, {uvRepeat.x, 0}},
                 {{h.x, 0, h.y}, up, {uvRepeat.x, uvRepeat.y}},
                 {{-h.x, 0, h.y}, up, {0, uvRepeat.y}}};
  // The corners run clockwise seen from above, so the indices swap two of them to face +y.
  m->indices = {0, 2, 1, 0, 3, 2};
  m->ComputeBounds();
  return m;
}

} // namespace meshes
} // namespace engine

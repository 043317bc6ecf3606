#include "engine/render/world_label.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// A caption is never made smaller than half, nor larger than three times, its plane's size: a
// camera looking along the plane would otherwise make it vanish or fill the screen.
constexpr float kLeastGrowth = 0.5f;
constexpr float kMostGrowth = 3.0f;
// Standing captions are drawn this much larger than the plane's pictures: they are words, and
// must read at least as large as the display's smallest ones.
constexpr float kCaptionSize = 1.3f;
} // namespace

LabelBasis FlatLabelBasis(const mat4& world, const LabelView& view) {
  const vec3 up = glm::normalize(vec3(world[1]));
  vec3 away = view.forward - up * glm::dot(view.forward, up);
  if (glm::length(away) < 1e-4f)
    away = -vec3(world[2]);
  away = glm::normalize(away);
  const vec3 right = glm::cross(away, up);
  const float scale = glm::length(vec3(world[0])) * kWorldUnitsPerReference;
  return {vec3(world[3]) + up * 0.01f, right * scale, away * scale};
}

LabelBasis StandingCaptionBasis(vec3 foot, const LabelBasis& flat, const LabelView& view) {
  const float scale = glm::length(flat.right);
  const vec3 normal = glm::normalize(glm::cross(flat.right, flat.up)); // the plane's up
  const vec3 forward = glm::normalize(view.forward);
  const float height = glm::dot(view.position - foot, normal);
  const float facing = -glm::dot(forward, normal);
  float growth = 1.0f;
  if (facing > 1e-3f && height > 1e-3f) {
    const float sight = height / facing; // along the line of sight to the plane
    growth = std::clamp(glm::distance(view.position, foot) / sight, kLeastGrowth, kMostGrowth);
  }
  vec3 right = glm::cross(forward, glm::normalize(view.up));
  if (glm::length(right) < 1e-4f)
    right = glm::normalize(flat.right);
  right = glm::normalize(right);
  const vec3 up = glm::normalize(glm::cross(right, forward));
  return {foot, right * scale * growth * kCaptionSize, up * scale * growth * kCaptionSize};
}

} // namespace engine

/*
 * Keeps texture offsets in a list searched by property name; an unset property reads as zero, and
 * setting one replaces its entry or appends the first.
 */
#include "engine/render/material.hpp"

namespace engine {

vec2 Material::GetTextureOffset(std::string_view property) const {
  for (auto& [p, v] : offsets_) {
    if (p == property)
      return v;
  }
  return vec2(0.0f);
}

void Material::SetTextureOffset(std::string_view property, vec2 offset) {
  for (auto& [p, v] : offsets_) {
    if (p == property) {
      v = offset;
      return;
    }
  }
  offsets_.emplace_back(std::string(property), offset);
}

} // namespace engine

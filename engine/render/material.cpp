#include "engine/render/material.hpp"

#include "engine/render/mesh_renderer.hpp"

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

void MeshRenderer::SetMaterial(const MaterialPtr& m) {
  shared_ = m;
  instance_ = m ? std::make_unique<Material>(*m) : nullptr;
}

Material& MeshRenderer::material() {
  if (!instance_)
    instance_ = shared_ ? std::make_unique<Material>(*shared_) : std::make_unique<Material>();
  return *instance_;
}

} // namespace engine

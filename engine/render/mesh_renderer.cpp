/*
 * Gives a renderer its own material copy, at once in SetMaterial or on the first call of
 * material(), which starts from defaults if nothing is shared.
 */
#include "engine/render/mesh_renderer.hpp"

#include <memory>

namespace engine {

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

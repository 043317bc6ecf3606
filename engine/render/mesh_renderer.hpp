#pragma once
#include <memory>

#include "engine/core/component.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"

namespace engine {

// Draws a mesh with a material. `material()` is this renderer's own instance (made from the
// shared material on first use), so changing it affects this renderer only.
class MeshRenderer : public Component {
public:
  std::shared_ptr<const Mesh> mesh;

  void SetSharedMaterial(MaterialPtr m) {
    shared_ = std::move(m);
    instance_.reset();
  }
  const MaterialPtr& sharedMaterial() const { return shared_; }
  // Gives this renderer its own copy of `m`.
  void SetMaterial(const MaterialPtr& m);
  Material& material();
  const Material* currentMaterial() const { return instance_ ? instance_.get() : shared_.get(); }

private:
  MaterialPtr shared_;
  std::unique_ptr<Material> instance_;
};

} // namespace engine

#pragma once
// Shatters an object into flying fragments. One per scene, reached through the engine's
// `meshExploder`.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/render/material.hpp"

namespace engine {

struct Fragment {
  vec3 position;
  vec3 velocity;
  vec3 size;
  vec3 spinAxis;
  float angle;
};

struct Explosion {
  const SceneObject* source = nullptr;
  Material material;
  float age = 0.0f;
  std::vector<Fragment> fragments;
};

class MeshExploder : public Component {
public:
  int fragmentCount = 24;
  float lifetime = 1.5f;
  float force = 4.0f;

  // Hides the object and leaves fragments that fly apart and fade. The object itself stays,
  // so the next activation shows it whole again.
  void Explode(SceneObject& target);
  const std::vector<Explosion>& explosions() const { return explosions_; }
  int explodedCount() const { return explodedCount_; }

  void Awake() override;
  void Update() override;

private:
  std::vector<Explosion> explosions_;
  int explodedCount_ = 0;
};

} // namespace engine

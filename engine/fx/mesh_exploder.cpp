/*
 * Turns an object into a burst of simulated fragments. Explode copies what it needs from the
 * target, stores an Explosion and deactivates the target; Update then moves the fragments on
 * scaled time and drops each explosion once its age reaches `lifetime`.
 */
#include "engine/fx/mesh_exploder.hpp"

#include <algorithm>

#include "engine/core/engine.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/render/mesh_renderer.hpp"

namespace engine {

void MeshExploder::Awake() {
  // The first exploder to awake keeps the engine's slot; later ones leave it alone.
  if (!engine().meshExploder)
    engine().meshExploder = this;
}

void MeshExploder::Explode(SceneObject& target) {
  Explosion ex;
  ex.source = &target;
  // The material is copied by value, and the default one stays when no renderer or material is
  // found.
  if (auto* r = target.GetComponentInChildren<MeshRenderer>(); r && r->currentMaterial()) {
    ex.material = *r->currentMaterial();
  }
  const vec3 centre = target.WorldPosition();
  const vec3 scale = target.LossyScale();
  Random& rng = engine().random;
  ex.fragments.reserve(static_cast<size_t>(fragmentCount));
  for (int i = 0; i < fragmentCount; ++i) {
    // Keeping y at 0.2 or more sends fragments upward and rules out a zero vector, which normalize
    // cannot handle.
    const vec3 dir =
        glm::normalize(vec3(rng.Range(-1.0f, 1.0f), rng.Range(0.2f, 1.0f), rng.Range(-1.0f, 1.0f)));
    Fragment f;
    f.position = centre + dir * 0.2f * glm::length(scale);
    f.velocity = dir * force * rng.Range(0.5f, 1.0f);
    f.size = glm::abs(scale) * rng.Range(0.12f, 0.25f);
    f.spinAxis = glm::normalize(dir + vec3(0.1f, 0.0f, 0.0f));
    f.angle = 0.0f;
    ex.fragments.push_back(f);
  }
  explosions_.push_back(std::move(ex));
  ++explodedCount_;
  target.SetActive(false);
}

void MeshExploder::Update() {
  const float dt = engine().time.deltaTime;
  for (auto& ex : explosions_) {
    ex.age += dt;
    for (auto& f : ex.fragments) {
      // Velocity changes before position, so this frame's gravity already affects the move.
      f.velocity.y -= 9.8f * dt;
      f.position += f.velocity * dt;
      f.angle += 6.0f * dt;
    }
  }
  explosions_.erase(std::remove_if(explosions_.begin(), explosions_.end(),
                                   [this](const Explosion& ex) { return ex.age >= lifetime; }),
                    explosions_.end());
}

} // namespace engine

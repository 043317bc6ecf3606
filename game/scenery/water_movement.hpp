#pragma once
#include "engine/core/component.hpp"
#include "engine/render/mesh_renderer.hpp"

namespace game {

// Makes a water surface flow by scrolling its texture.
class WaterMovement : public engine::Component {
public:
  void Start() override;
  void Update() override;
  float yOffset() const { return yOffset_; }
  // The share of its speed the water flows at: 0 holds it still.
  void SetFlow(float share) { flow_ = share; }

private:
  void MoveWater();
  engine::MeshRenderer* rend = nullptr;
  float movingSpeed = 1.0f; // texture repeats per second
  float yOffset_ = 0.0f;
  float flow_ = 1.0f;
};

} // namespace game

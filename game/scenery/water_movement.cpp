#include "game/scenery/water_movement.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/math.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/render/material.hpp"

namespace game {

void WaterMovement::Start() {
  rend = gameObject().GetComponent<engine::MeshRenderer>();
}

void WaterMovement::Update() {
  MoveWater();
}

void WaterMovement::MoveWater() {
  yOffset_ += movingSpeed * engine().time.deltaTime;
  if (rend)
    rend->material().SetTextureOffset("_MainTex", engine::vec2(0.0f, yOffset_));
}

} // namespace game

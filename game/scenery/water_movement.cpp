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
  if (flow_ <= 0.0f)
    return; // still water: nothing of it changes, so an idle screen need not be drawn again
  yOffset_ += flow_ * movingSpeed * engine().time.deltaTime;
  if (rend)
    rend->material().SetTextureOffset("_MainTex", engine::vec2(0.0f, yOffset_));
}

} // namespace game

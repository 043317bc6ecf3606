#pragma once
// The main menu's living backdrop: a small board of tiles around the die, turning slowly over
// the sea while the die bobs. Its motion is a few transforms a frame; the sea flows by its own
// WaterMovement.
#include "engine/core/component.hpp"
#include "engine/core/scene_object.hpp"

namespace game {

class MenuBackdropMotion : public engine::Component {
public:
  engine::SceneObject* board = nullptr; // turns about its up axis
  engine::SceneObject* die = nullptr;   // bobs above the board's centre
  float turnDegreesPerSecond = 6.0f;
  float bobHeight = 0.18f;
  float bobSeconds = 3.2f; // one rise and fall

  void Start() override;
  void Update() override;

private:
  float restingY_ = 0.0f;
  double clock_ = 0.0;
};

} // namespace game

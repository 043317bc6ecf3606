#pragma once
// The main menu's living backdrop: a small board of tiles around the die, turning slowly over
// the sea while the die bobs. Its motion is a few transforms a frame; the sea flows by its own
// WaterMovement. A menu left alone (no tap, move or key for `restAfterSeconds`) eases to rest,
// sea and all, so that it costs nothing to show; the next touch wakes it.
#include "engine/core/component.hpp"
#include "engine/core/scene_object.hpp"
#include "game/scenery/water_movement.hpp"

namespace game {

class MenuBackdropMotion : public engine::Component {
public:
  engine::SceneObject* board = nullptr; // turns about its up axis
  engine::SceneObject* die = nullptr;   // bobs above the board's centre
  float turnDegreesPerSecond = 6.0f;
  float bobHeight = 0.18f;
  float bobSeconds = 3.2f; // one rise and fall
  WaterMovement* sea = nullptr;
  float restAfterSeconds = 20.0f;
  float easeSeconds = 1.5f; // from full motion to rest, and back

  // 1 in full motion, 0 at rest.
  float liveliness() const { return liveliness_; }

  void Start() override;
  void Update() override;

private:
  void Ease(float dt);
  float restingY_ = 0.0f;
  double clock_ = 0.0;
  double openedAt_ = 0.0;
  float liveliness_ = 1.0f;
};

} // namespace game

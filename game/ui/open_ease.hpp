#pragma once
// How a screen opens: its panel grows from a little smaller to its size over a short ease, the
// same for the settings, the store, the hint pop-up and the front end's screens. With Reduce
// motion the panel is shown at its size at once. Runs on the unscaled clock, so a screen that
// opens while the game is paused eases all the same.
#include "engine/core/component.hpp"

namespace game {

class OpenEase : public engine::Component {
public:
  static constexpr float kSeconds = 0.18f;
  static constexpr float kFromScale = 0.9f;

  engine::SceneObject* panel = nullptr; // what grows; the screen itself when unset

  void OnEnable() override;
  void Update() override;
  bool easing() const { return left_ > 0.0f; }

private:
  void Apply(float scale);
  float left_ = 0.0f;
};

} // namespace game

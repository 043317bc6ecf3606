#pragma once
// A display block that pops up in its place (the rolled number, the lock's timer): its card is
// drawn only while the block has grown to some size, so a block at rest is hidden where it
// stands instead of parked off to a side that a wide screen would show.
#include "engine/core/component.hpp"

namespace game {

class HudBlock : public engine::Component {
public:
  engine::SceneObject* card = nullptr; // what the block draws
  // Below this scale the card is hidden.
  static constexpr float kShownFrom = 0.01f;

  void LateUpdate() override;
};

} // namespace game

#pragma once
// The haze over the far scenery, kept behind the board: however far the camera stands from the
// board (near on a tall phone, far back on a wide screen that must fit the whole ring in a low
// view), the haze sets in `clearBeyond` past the board's centre and is all but complete `depth`
// further on. The board itself is never hazed; the far sea and shore always are.
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace game {

class SceneryHaze : public engine::Component {
public:
  engine::vec3 boardCentre{0.0f};
  float clearBeyond = 20.0f; // world units past the board's centre
  float depth = 80.0f;

  // Runs after the camera brain's (made before it on the camera) has placed the camera.
  void LateUpdate() override;
};

} // namespace game

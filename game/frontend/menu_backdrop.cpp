#include "game/frontend/menu_backdrop.hpp"

#include <cmath>

#include "engine/core/engine.hpp"

namespace game {

void MenuBackdropMotion::Start() {
  if (die)
    restingY_ = die->localPosition.y;
}

void MenuBackdropMotion::Update() {
  const float dt = engine().time.deltaTime;
  clock_ += dt;
  if (board) {
    board->localRotation =
        glm::angleAxis(glm::radians(turnDegreesPerSecond * dt), engine::vec3(0.0f, 1.0f, 0.0f)) *
        board->localRotation;
  }
  if (die) {
    const float phase = static_cast<float>(clock_ / bobSeconds) * 6.2831853f;
    die->localPosition.y = restingY_ + bobHeight * std::sin(phase);
    die->localRotation = glm::angleAxis(glm::radians(-2.0f * turnDegreesPerSecond * dt),
                                        engine::vec3(0.0f, 1.0f, 0.0f)) *
                         die->localRotation;
  }
}

} // namespace game

/*
 * Animates the menu's board and die, scaled by one liveliness value that also drives the sea's
 * flow. Each Update first eases that value towards motion or rest, then moves the objects unless
 * it has reached zero.
 */
#include "game/frontend/menu_backdrop.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/input/input.hpp"

namespace game {

void MenuBackdropMotion::Start() {
  if (die)
    restingY_ = die->localPosition.y;
  openedAt_ = engine().time.unscaledTime;
}

void MenuBackdropMotion::Ease(float dt) {
  const engine::Engine& e = engine();
  // Counted from the later of last input and opening, so a menu opened long after a touch still
  // gets its full time in motion.
  const double quiet = e.time.unscaledTime - std::max(e.input.lastEventTime(), openedAt_);
  const float target = quiet < restAfterSeconds ? 1.0f : 0.0f;
  // With easeSeconds 1.5, a frame of 0.015 s changes liveliness by 0.01; zero or less switches at
  // once.
  const float step = easeSeconds > 0.0f ? dt / easeSeconds : 1.0f;
  liveliness_ = target > liveliness_ ? std::min(target, liveliness_ + step)
                                     : std::max(target, liveliness_ - step);
  if (sea)
    sea->SetFlow(liveliness_);
}

void MenuBackdropMotion::Update() {
  const float dt = engine().time.deltaTime;
  // Must come before the rest check, or a resting menu could never wake.
  Ease(dt);
  if (liveliness_ <= 0.0f)
    return; // at rest: nothing moves, nothing needs drawing again
  const float turn = turnDegreesPerSecond * liveliness_ * dt;
  // Slowing the clock along with the motion keeps the bob's phase continuous through rest.
  clock_ += liveliness_ * dt;
  if (board) {
    board->localRotation =
        glm::angleAxis(glm::radians(turn), engine::vec3(0.0f, 1.0f, 0.0f)) * board->localRotation;
  }
  if (die) {
    const float phase = static_cast<float>(clock_ / bobSeconds) * 6.2831853f;
    die->localPosition.y = restingY_ + liveliness_ * bobHeight * std::sin(phase);
    die->localRotation =
        glm::angleAxis(glm::radians(-2.0f * turn), engine::vec3(0.0f, 1.0f, 0.0f)) *
        die->localRotation;
  }
}

} // namespace game

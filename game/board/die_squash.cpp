/*
 * Times a squash and a matching dip of the die to the end of its drop. Land clears what is still
 * running, then starts both tweens with the drop time as their delay and the dust in a sequence
 * that waits as long. The stored handles let Cancel stop all three.
 */
#include "game/board/die_squash.hpp"

#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/physics/box_collider.hpp"
#include "game/ui/motion_settings.hpp"

namespace game {

namespace {

// Which of the die's own axes points most nearly up in the world.
int UpAxis(const engine::SceneObject& die) {
  // World up turned into the die's own space; its largest component, whatever the sign, names the
  // axis.
  const engine::vec3 up = glm::inverse(die.WorldRotation()) * engine::vec3(0.0f, 1.0f, 0.0f);
  const engine::vec3 a = glm::abs(up);
  return a.x >= a.y && a.x >= a.z ? 0 : (a.y >= a.z ? 1 : 2);
}

} // namespace

void DieSquash::Land(float dropSeconds, float restingHeight) {
  Cancel();
  engine::SceneObject& die = gameObject();
  const auto* box = die.GetComponent<engine::BoxCollider>();
  const float size = box ? box->size.y : 1.0f;
  engine::vec3 punch(squash * 0.5f); // the sides bulge by half what the height gives up
  punch[UpAxis(die)] = -squash;
  scale_ = engine().tweens.PunchScale(die, punch, seconds, 1, 1.0f).SetDelay(dropSeconds);
  // With size 1 and squash 0.2 the lowest face would rise by 0.1, so the die sinks 0.1 in half of
  // `seconds` and returns in the other half.
  sink_ = engine()
              .tweens.LocalMoveY(die, restingHeight - 0.5f * size * squash, seconds * 0.5f)
              .SetDelay(dropSeconds)
              .SetLoops(2, engine::LoopType::Yoyo)
              .SetEase(engine::Ease::OutQuad);
  if (dust != nullptr && !IsMotionReduced(engine().prefs()))
    puff_ = StartCoroutine(PuffAfter(dropSeconds));
}

engine::Sequence DieSquash::PuffAfter(float delay) {
  co_await engine::WaitSeconds(delay);
  dust->Play();
}

void DieSquash::Cancel() {
  engine().tweens.Kill(scale_);
  engine().tweens.Kill(sink_);
  StopCoroutine(puff_);
  gameObject().localScale = engine::vec3(1.0f);
}

bool DieSquash::isSquashing() const {
  return engine().tweens.IsActive(scale_);
}

} // namespace game

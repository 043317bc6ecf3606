#include "game/scenery/face_travel.hpp"

#include <cmath>
#include <cstring>

#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"

namespace game {

void FaceTravel::Start() {
  last_ = gameObject().localPosition;
}

void FaceTravel::LateUpdate() {
  const engine::vec3 now = gameObject().localPosition;
  const engine::vec2 moved(now.x - last_.x, now.z - last_.z);
  last_ = now;
  if (glm::length(moved) < 1e-5f)
    return;
  const float heading = glm::degrees(std::atan2(moved.x, moved.y));
  // The shortest way round, at most the turn rate.
  const float behind = std::remainder(heading - yaw_, 360.0f);
  const float most = moved_ ? turnDegreesPerSecond * engine().time.deltaTime : 360.0f;
  moved_ = true;
  yaw_ += std::fmax(-most, std::fmin(most, behind));
  Face(yaw_);
}

// Bit for bit, as the cache of world transforms compares: -0 and 0 turn to different
// quaternions' bits.
void FaceTravel::Face(float yaw) {
  engine::SceneObject& o = gameObject();
  uint32_t bits = 0; // std::bit_cast is missing from the browser build's standard library
  std::memcpy(&bits, &yaw, sizeof bits);
  // The rotation's bits as written last time: any other bits were written by someone else.
  // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison)
  if (bits == writtenYaw_ && std::memcmp(&o.localRotation, &written_, sizeof written_) == 0)
    return;
  o.SetLocalEulerAngles(engine::vec3(0.0f, yaw, 0.0f));
  writtenYaw_ = bits;
  written_ = o.localRotation;
}

} // namespace game

#pragma once
// Places the environment camera so that the level being played (every tile, with room for the
// piece standing on it, and the die) fills the free part of the screen: the safe area between
// the top display (header and objective bar) and the footer, whatever the screen's shape. The
// camera keeps the direction the scene gave it and the lens CameraSettings computes; only its
// place changes: back along its view until the ring fits, then across so it sits centred.
#include <vector>

#include "engine/camera/virtual_camera.hpp"
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/ui/safe_area.hpp"

namespace engine {
class RectTransform;
}

namespace game {

class Level;

class BoardFraming : public engine::Component {
public:
  engine::VirtualCamera* camera = nullptr; // moved; its lens is read, not written
  std::vector<Level*> levels;              // the active one is framed
  engine::SceneObject* die = nullptr;      // framed too, as a box of `dieHalfSize`
  engine::vec3 dieHalfSize{0.7f};
  engine::vec3 tileHalfSize{0.95f, 0.15f, 0.95f};
  float standingHeight = 2.0f;                // what stands on a tile (the piece) reaches this high
  std::vector<engine::RectTransform*> top;    // display elements along the top
  std::vector<engine::RectTransform*> bottom; // and along the bottom
  float margin = 24.0f;                       // reference units kept clear around the ring

  // Runs after CameraSettings has set the lens for this frame; places the camera again only
  // when the level, the lens or the interface's layout changed.
  void Update() override;

  // The part of the screen the board may use, in screen pixels.
  engine::ScreenRect FreeArea() const;

  // Where a camera of rotation `rotation`, vertical field of view `fovDegrees` and `aspect`
  // (width / height) sees every point of `points` inside `area` (normalised device
  // coordinates, -1..1), as close as it can and centred in it.
  static engine::vec3 FramingPosition(const std::vector<engine::vec3>& points,
                                      engine::quat rotation, float fovDegrees, float aspect,
                                      const engine::ScreenRect& area, float nearest);

private:
  const Level* ActiveLevel() const;
  void CollectPoints(const Level& level);

  std::vector<engine::vec3> points_;
  // What the camera's place was computed from.
  const Level* framedLevel_ = nullptr;
  float framedFov_ = 0.0f;
  uint64_t framedLayout_ = 0;
  engine::quat framedRotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

} // namespace game

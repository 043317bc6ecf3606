/*
 * Holds per-frame motion for water and way point followers, plus the timed removal of ice. Water
 * scrolls a texture offset by elapsed time, a follower walks its list of points in a loop, and the
 * ice runs as a coroutine started on enable.
 */
#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/sequence.hpp"
#include "engine/fx/mesh_exploder.hpp"
#include "game/board/live_scene.hpp"
#include "game/scenery/explode_ice.hpp"
#include "game/scenery/water_movement.hpp"
#include "game/scenery/way_point_follower.hpp"
#include "game/ui/ui_manager.hpp"

namespace game {

// ---- water ----

void WaterMovement::Start() {
  rend = gameObject().GetComponent<engine::MeshRenderer>();
}

void WaterMovement::Update() {
  MoveWater();
}

void WaterMovement::MoveWater() {
  // The offset advances even without a renderer; only the material write depends on one.
  yOffset_ += movingSpeed * engine().time.deltaTime;
  if (rend)
    rend->material().SetTextureOffset("_MainTex", engine::vec2(0.0f, yOffset_));
}

// ---- way points ----

void WayPointFollower::Update() {
  if (Waypoints.empty())
    return;
  engine::SceneObject& self = gameObject();
  const auto count = static_cast<int>(Waypoints.size());
  // Arrival is a distance below 0.1, so the exact point need not be hit. Entries are dereferenced
  // unchecked, so none may be null.
  if (glm::distance(Waypoints[static_cast<size_t>(currentWaypointIndex_)]->WorldPosition(),
                    self.WorldPosition()) < 0.1f) {
    // Wraps round: with three points, index 2 is followed by 0. The target is read afterwards, so
    // this frame already heads for the new point.
    currentWaypointIndex_ = (currentWaypointIndex_ + 1) % count;
  }
  const engine::vec3 target =
      Waypoints[static_cast<size_t>(currentWaypointIndex_)]->WorldPosition();
  self.SetWorldPosition(
      engine::MoveTowards(self.WorldPosition(), target, speed * engine().time.deltaTime));
}

// ---- ice ----

void ExplodeIce::OnEnable() {
  StartCoroutine(ExplodeWithDelay());
}

engine::Sequence ExplodeIce::ExplodeWithDelay() {
  co_await engine::WaitSeconds(15.0);
  if (UiManager* ui = LiveUi())
    SetActive(ui->freezingEffect, false);
  if (engine::MeshExploder* exploder = engine().meshExploder.get()) {
    exploder->Explode(gameObject());
  } else {
    gameObject().SetActive(false); // no effect in this scene: the ice just goes
  }
}

} // namespace game

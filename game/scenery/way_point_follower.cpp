/*
 * Steps its object towards the current way point each frame, switching to the next once within 0.1
 * units.
 */
#include "game/scenery/way_point_follower.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/math.hpp"
#include "engine/core/scene_object.hpp"

namespace game {

void WayPointFollower::Update() {
  if (Waypoints.empty())
    return;
  engine::SceneObject& self = gameObject();
  const auto count = static_cast<int>(Waypoints.size());
  // Each place read once: nothing moves between the reads.
  const engine::vec3 here = self.WorldPosition();
  // The list must hold no null, nor shrink below the stored index.
  engine::vec3 target = Waypoints[static_cast<size_t>(currentWaypointIndex_)]->WorldPosition();
  if (glm::distance(target, here) < 0.1f) {
    // With 4 points, index 3 wraps to 0; retargeting in the same frame avoids a pause.
    currentWaypointIndex_ = (currentWaypointIndex_ + 1) % count;
    target = Waypoints[static_cast<size_t>(currentWaypointIndex_)]->WorldPosition();
  }
  self.SetWorldPosition(engine::MoveTowards(here, target, speed * engine().time.deltaTime));
}

} // namespace game

#pragma once
#include <vector>

#include "engine/core/component.hpp"

namespace game {

// Moves a scenery object around a closed loop of way points at constant speed.
class WayPointFollower : public engine::Component {
public:
  std::vector<engine::SceneObject*> Waypoints;

  void Update() override;
  int currentWaypointIndex() const { return currentWaypointIndex_; }

private:
  int currentWaypointIndex_ = 0;
  float speed = 2.0f;
};

} // namespace game

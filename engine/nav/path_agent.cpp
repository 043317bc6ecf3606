#include "engine/nav/path_agent.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"

namespace engine {

void PathAgent::SetDestination(vec3 d) {
  if (hasDestination_ && d == destination_)
    return;
  destination_ = d;
  hasDestination_ = true;
  dirty_ = true;
}

float PathAgent::remainingDistance() const {
  return hasDestination_ ? glm::length(pathTarget_ - gameObject().WorldPosition()) : 0.0f;
}

// A callback may add or remove callbacks while it runs; the list it runs from must not move
// under it, so additions wait until the search is over and removals only blank their entry.
int PathAgent::AddBeforeSearch(std::function<void()> callback) {
  auto& list = searching_ ? addedWhileSearching_ : beforeSearch_;
  list.push_back(Callback{nextToken_, std::move(callback)});
  return nextToken_++;
}

void PathAgent::RemoveBeforeSearch(int token) {
  auto matches = [token](const Callback& c) { return c.token == token; };
  addedWhileSearching_.erase(
      std::remove_if(addedWhileSearching_.begin(), addedWhileSearching_.end(), matches),
      addedWhileSearching_.end());
  if (searching_) {
    for (auto& c : beforeSearch_) {
      if (matches(c)) {
        c.token = 0;
        removedWhileSearching_ = true;
      }
    }
    return;
  }
  beforeSearch_.erase(std::remove_if(beforeSearch_.begin(), beforeSearch_.end(), matches),
                      beforeSearch_.end());
}

void PathAgent::Search() {
  searching_ = true;
  for (size_t i = 0; i < beforeSearch_.size(); ++i) {
    if (beforeSearch_[i].token != 0)
      beforeSearch_[i].fn();
  }
  searching_ = false;
  if (removedWhileSearching_) {
    removedWhileSearching_ = false;
    beforeSearch_.erase(std::remove_if(beforeSearch_.begin(), beforeSearch_.end(),
                                       [](const Callback& c) { return c.token == 0; }),
                        beforeSearch_.end());
  }
  if (!addedWhileSearching_.empty()) {
    for (auto& c : addedWhileSearching_)
      beforeSearch_.push_back(std::move(c));
    addedWhileSearching_.clear();
  }
  // The callbacks may have moved the destination: the path goes where it points now.
  pathTarget_ = destination_;
  dirty_ = false;
  sinceSearch_ = 0.0f;
  ++searches_;
}

void PathAgent::Update() {
  const float dt = engine().time.deltaTime;
  sinceSearch_ += dt;
  if (dirty_ || (hasDestination_ && sinceSearch_ >= repathInterval))
    Search();
  if (!hasDestination_)
    return;
  SceneObject& o = gameObject();
  const vec3 pos = o.WorldPosition();
  vec3 to = pathTarget_ - pos;
  to.y = 0.0f; // the piece walks on the ground; heights follow the tiles below
  const float dist = glm::length(to);
  if (dist <= std::max(stoppingDistance, 1e-4f))
    return;
  const float step = std::min(speed * dt, dist - stoppingDistance);
  const vec3 dir = to / dist;
  vec3 next = pos + dir * step;
  next.y = pos.y + (pathTarget_.y - pos.y) * std::min(1.0f, step / dist);
  o.SetWorldPosition(next);
  // Face the way it walks.
  const float yaw = std::atan2(-dir.x, -dir.z);
  const quat want = glm::angleAxis(yaw, vec3(0, 1, 0));
  const float maxTurn = glm::radians(angularSpeed) * dt;
  const quat cur = o.WorldRotation();
  const float angle = glm::angle(glm::inverse(cur) * want);
  o.SetWorldRotation(angle <= maxTurn ? want : glm::slerp(cur, want, maxTurn / angle));
}

} // namespace engine

#pragma once
// Moves its object toward a destination in a straight line at a set speed. Before each path
// search it runs the callbacks registered for that; it searches when the destination changes
// and at a fixed interval.
#include <functional>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace engine {

class PathAgent : public Component {
public:
  float speed = 3.5f;
  float angularSpeed = 540.0f; // degrees per second the object turns toward its heading
  float stoppingDistance = 0.0f;
  float repathInterval = 0.5f;

  vec3 destination() const { return destination_; }
  void SetDestination(vec3 d);
  bool hasDestination() const { return hasDestination_; }
  float remainingDistance() const;
  int searchCount() const { return searches_; }

  // Callbacks run just before each path search.
  int AddBeforeSearch(std::function<void()> callback);
  void RemoveBeforeSearch(int token);

  void Update() override;

private:
  void Search();
  struct Callback {
    int token;
    std::function<void()> fn;
  };
  std::vector<Callback> beforeSearch_;
  std::vector<Callback> addedWhileSearching_; // join after the search under way
  bool searching_ = false;
  bool removedWhileSearching_ = false;
  int nextToken_ = 1;
  vec3 destination_{0.0f};
  vec3 pathTarget_{0.0f};
  bool hasDestination_ = false;
  bool dirty_ = false;
  float sinceSearch_ = 0.0f;
  int searches_ = 0;
};

} // namespace engine

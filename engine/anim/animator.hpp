#pragma once
// Animator parameters (bools and triggers) that drive an object's animation state, and the
// poses (animator_pose.hpp) a renderer shows from them.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/anim/animator_pose.hpp"
#include "engine/core/component.hpp"

namespace engine {

class Animator : public Component {
public:
  std::vector<Pose> poses; // the first that applies is shown

  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool IsTriggerSet(std::string_view name) const;
  int TriggerCount(std::string_view name) const; // how often it fired in this life
  // Consumes a set trigger, as a state machine does when it takes the transition.
  bool ConsumeTrigger(std::string_view name);

private:
  struct Param {
    std::string name;
    bool value = false;
    int fired = 0;
  };
  Param& Get(std::string_view name);
  const Param* Find(std::string_view name) const;
  std::vector<Param> bools_;
  std::vector<Param> triggers_;
};

} // namespace engine

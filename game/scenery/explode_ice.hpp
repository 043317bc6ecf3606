#pragma once
#include "engine/core/component.hpp"

namespace game {

// The ice of the freeze penalty: each time it is shown it shatters 15 seconds later and the
// frozen-screen image goes away.
class ExplodeIce : public engine::Component {
public:
  engine::SceneObject* freezingscreenUi = nullptr; // nothing reads it

  void OnEnable() override;

private:
  [[nodiscard]] engine::Sequence ExplodeWithDelay();
};

} // namespace game

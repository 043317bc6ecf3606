#pragma once
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace game {

// A soft round shadow on the ground under a moving object (the die, the piece): it keeps under
// the object and grows fainter and smaller as the object rises.
class BlobShadow : public engine::Component {
public:
  engine::SceneObject* caster = nullptr; // of the same scene
  float groundHeight = 0.0f;             // world height of the shadow
  float restingHeight = 0.0f;            // the caster's world height when it stands on the ground
  float fadeHeight = 4.0f;               // risen this far above it, the shadow is at its least
  float radius = 1.0f;

  void LateUpdate() override;
};

} // namespace game

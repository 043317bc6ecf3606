#pragma once
// The animations part of the screen manager: the flying star and the flying key of a reward,
// the rays behind the key, and the frost over the display while the piece is frozen. It lives
// on the screen manager's object, whose star and key displays the flights land on.
#include "engine/core/component.hpp"
#include "engine/core/sequence.hpp"

namespace game {

class Animations : public engine::Component {
public:
  // ---- what flies and what covers the display (scene) ----
  engine::SceneObject* flyingStar = nullptr;
  engine::SceneObject* animatedKey = nullptr;
  engine::SceneObject* keyBackground = nullptr;        // the backdrop the key pops up on
  engine::SceneObject* sunRays = nullptr;              // turning behind the key
  engine::SceneObject* keyReferencePosition = nullptr; // where the key goes back to rest
  engine::SceneObject* freezingEffect = nullptr;

  // A star flies from the tile to the star display and is paid on arrival.
  void AnimateStar(float time);
  [[nodiscard]] engine::Sequence StarAnimation();
  void ResetStar();
  // The key flies to the key display; a level that explains the key says so afterwards.
  [[nodiscard]] engine::Sequence KeyAnimation();
  void AnimationKey();
  void EnableFreezingEffectImage(bool enable);

private:
  int starFlights_ = 0; // star animations under way (one flies, the others wait)
};

} // namespace game

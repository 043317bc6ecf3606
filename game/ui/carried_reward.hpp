#pragma once
// The coins of a won level are paid as the next level loads, so they cannot fly on the screen
// that paid them: the amount crosses the load on a root object of its own, and the next
// level's display flies it into the coin counter when it comes in.
#include "engine/core/component.hpp"
#include "engine/core/engine.hpp"

namespace game {

class CarriedReward : public engine::Component {
public:
  int coins = 0;

  // Notes `coins` just paid, for the level about to load.
  static void Carry(engine::Engine& engine, int coins);
  // The coins carried into the scene being set up (0 for none), taken: a later level start
  // finds none.
  static int Take(engine::Engine& engine);
};

} // namespace game

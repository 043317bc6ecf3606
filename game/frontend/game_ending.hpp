#pragma once
// The game's ending: winning the last level and going on leaves the game-play scene for the
// main menu, which then opens on an ending screen with the totals instead of its plain main
// screen. The news crosses the scene load on a root object of its own that survives it; the
// menu reads it while it is built and lets it go.
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/engine.hpp"

namespace game {

class GameEnding : public engine::Component {
public:
  int levelsWon = 0;
  int coins = 0;
  int stars = 0;

  // Notes that the last of `levels` was won: the totals are read from the saved wallet.
  static void Announce(engine::Engine& engine, int levels);
  // The ending announced for the scene being built, taken (and so consumed), or null.
  static GameEnding* Take(engine::Engine& engine);
};

// "You cleared all 6 levels!"
std::string EndingHeadline(int levelsWon);

} // namespace game

#pragma once
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "game/board/level_plan.hpp"

namespace game {

class Tile;

// A level's root: its tiles in path order; the first is where the piece starts.
class Level : public engine::Component {
public:
  std::vector<Tile*> tiles;
  std::string displayName; // the levels file's name, shown on the display and the win screen
  LevelPlan plan;          // what it pays, rolls, hints and teaches
};

} // namespace game

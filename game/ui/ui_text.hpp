#pragma once
#include <vector>

#include "engine/core/component.hpp"
#include "engine/ui/ui_elements.hpp"

namespace game {

// A display block with a text (the dice number, the lock timer).
class UIText : public engine::Component {
public:
  engine::Text* dialogue = nullptr;
  bool check = false; // the block has been brought in
};

// Holds the objective lines of the display, index 0 first.
class ObjectiveHandler : public engine::Component {
public:
  std::vector<engine::Text*> objectiveTexts;
};

} // namespace game

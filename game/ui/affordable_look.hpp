#pragma once
// A price button that still takes the press when the player cannot pay (its quoted notice then
// says why), but looks it: its face and caption, and the price beside it, turn to the scene's
// unaffordable colours.
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/ui/ui_elements.hpp"

namespace game {

class AffordableLook : public engine::Component {
public:
  struct Colors {
    engine::vec4 face{1.0f};
    engine::vec4 caption{1.0f};
    engine::vec4 price{1.0f};
  };
  engine::Image* face = nullptr;
  engine::Text* caption = nullptr;
  engine::Text* price = nullptr; // the amount shown beside the button, if any
  Colors affordable;
  Colors unaffordable;

  void Show(bool canAfford);
  bool showsAffordable() const { return canAfford_; }

private:
  bool canAfford_ = true;
};

} // namespace game

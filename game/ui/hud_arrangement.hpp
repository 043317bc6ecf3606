#pragma once
// The display's two arrangements, chosen by the width the interface has. On a phone, the roll's
// prompt, its number and the lock's timer stand in a row of their own above the footer. Where
// the interface is much wider than a phone's (a landscape window, a tablet on its side), the
// header's counters and buttons keep to a row over the board instead of the far corners, and
// the prompt, the number and the timer move into the footer beside the hint buttons. The
// board is framed between the bars, the status row among them, so none of these ever covers a
// tile. A window resized across the line is arranged again.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace engine {
class Engine;
class RectTransform;
} // namespace engine

namespace game {

class HudArrangement : public engine::Component {
public:
  // Where one element sits (its offset) in each arrangement.
  struct Place {
    engine::RectTransform* rect = nullptr;
    engine::vec2 tall{0.0f};
    engine::vec2 wide{0.0f};
  };
  // From this width of the interface on (reference units), the wide arrangement.
  static constexpr float kWideFrom = 1600.0f;
  // The width the header's row keeps to in the wide arrangement.
  static constexpr float kWideRowWidth = 1800.0f;

  engine::RectTransform* headerRow = nullptr;   // spans the safe area on a phone
  engine::RectTransform* statusRow = nullptr;   // spans it on a phone, within the footer when wide
  std::vector<engine::RectTransform*> alsoRows; // laid over the status row, drawn above others
  std::vector<Place> places;                    // the rows, and what they hold

  // The interface's width in reference units at this screen and safe area.
  static float InterfaceWidth(const engine::Engine& engine);
  bool wide() const { return arranged_ == Arranged::Wide; }

  // Puts every element where the screen's width calls for; lays the interface out again only
  // when that changed.
  void Arrange();
  void Update() override { Arrange(); }

private:
  enum class Arranged { None, Tall, Wide };
  Arranged arranged_ = Arranged::None;
};

} // namespace game

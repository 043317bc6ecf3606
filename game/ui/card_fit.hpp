#pragma once
// A pop-up's card sized to what it shows. The room between its message and its buttons is kept
// for lines that show only at times (a notice's note and its way out, the game-over details);
// while none of them shows, that room is taken out and the card closes up around its picture,
// message and buttons. Checked each frame the pop-up shows; the interface is laid out again
// only when the card changes.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace engine {
class RectTransform;
}

namespace game {

class CardFit : public engine::Component {
public:
  engine::RectTransform* card = nullptr;
  float room = 0.0f;                                 // the height taken out
  std::vector<engine::RectTransform*> above;         // moved down by half of it
  std::vector<engine::RectTransform*> below;         // moved up by half of it
  std::vector<const engine::SceneObject*> roomHolds; // what may show in the room

  // Remembers the card as built: its full height and the places of what moves.
  void Remember();
  bool closedUp() const { return state_ == State::ClosedUp; }

  void LateUpdate() override;

private:
  enum class State { Unknown, Full, ClosedUp };
  void Apply(State state);
  struct Place {
    engine::RectTransform* rect;
    engine::vec2 offset;
  };
  std::vector<Place> built_;
  float fullHeight_ = 0.0f;
  State state_ = State::Unknown;
};

} // namespace game

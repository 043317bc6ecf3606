#pragma once
// The guidance around the die: the roll prompt ("Tap the dice to roll") and the arrow that
// points at the die show only while a tap on the die would roll it, and a tap that does not roll
// says why in a few plain words by the die ("Wait for the walk"). The game still decides when
// the prompt and the arrow are wanted (it switches the prompt's object and the arrow's canvas);
// this keeps them from saying what is not so and puts the arrow and the words by the die, where
// ever the level's camera shows it: the arrow beside it, pointing at it, over no tile.
#include <cstdint>
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/ui/ui_elements.hpp"

namespace engine {
class BoxCollider;
class Camera;
} // namespace engine

namespace game {

class RollingDice;

class DieGuide : public engine::Component {
public:
  RollingDice* dice = nullptr;
  engine::SceneObject* promptShown = nullptr; // the prompt's plate and words
  engine::SceneObject* arrow = nullptr;       // its canvas is the one the game switches
  engine::SceneObject* noteShown = nullptr;   // a refused tap's words with their plate
  engine::Text* note = nullptr;
  float noteSeconds = 1.6f;

  // A tap was refused: `words` show by the die for a moment.
  void SayWhy(std::string_view words);
  // Whether a tap on the die now would roll it and reach it (nothing of the interface over it).
  bool TapWouldRoll() const;

  void LateUpdate() override;

private:
  // The die's rectangle on screen, in pixels; `shown` false when it is not in front of the
  // camera.
  struct ScreenBox {
    engine::vec2 lo{0.0f};
    engine::vec2 hi{0.0f};
    bool shown = false;
  };
  // What the die's rectangle on screen was found from: while all of it holds, so does the box.
  struct ScreenBoxKey {
    const engine::SceneObject* die = nullptr;
    const engine::Camera* camera = nullptr;
    uint64_t dieStamp = 0;
    engine::vec3 centre{0.0f};
    engine::vec3 half{0.0f};
    engine::mat4 view{0.0f};
    engine::mat4 projection{0.0f};
    int screenWidth = 0;
    int screenHeight = 0;
  };
  const ScreenBox& DieOnScreen() const;
  ScreenBox ProjectDie(const engine::SceneObject& die, const engine::Camera& camera,
                       engine::vec3 centre, engine::vec3 half) const;
  bool RollsWith(const ScreenBox& box) const;
  double noteUntil_ = -1.0;
  mutable ScreenBoxKey boxKey_;
  mutable ScreenBox box_;
};

} // namespace game

#pragma once
// A counter of the display (the coins, the stars, the energy bar) that what the player earns
// flies into: a few icons leave the place where it was earned (a pop-up's button, a store row,
// an offer), fly to the counter's icon, and the number rolls up to the new total as they land.
// The icons are made by the scene and reused; the number is moved by the engine's value tween
// and the label is rewritten only when the whole number it shows changes, so a counter at rest
// costs nothing and a flight allocates nothing once it has started.
//
//   CounterOf(readouts.starNum)->FlyNextFrom(storeRow); // this frame's earnings come from the row
//   player.AddStars(3);                                  // the wallet hands the counter its total
#include <cstdint>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/ui_elements.hpp"

namespace game {

class CounterFlight : public engine::Component {
public:
  engine::Text* label = nullptr;           // the number; null for a bar of cells (energy)
  engine::SceneObject* target = nullptr;   // where the icons land; it pops at each landing
  std::vector<engine::SceneObject*> icons; // the flying icons, hidden at rest
  float flightSeconds = 0.55f;
  float staggerSeconds = 0.07f;
  float rollSeconds = 0.6f;
  float rollDownSeconds = 0.3f;

  // The number the label shows now: mid roll-up, the value reached so far.
  int shownValue() const;
  // Stands at `value` at once, without rolling (where a bar of cells stood before a refill).
  void Show(int value);
  // The counter goes to `total`. A rise flies in from the source armed this frame, if any,
  // and rolls up as the icons land (at once without a source); a fall rolls down at once.
  void Receive(int total);
  // What this frame hands the counter was earned at `source` (an interface object, so its
  // world position is its place on screen). An arming not used in its frame lapses.
  void FlyNextFrom(const engine::SceneObject& source);
  bool isFlying() const { return flying_; }
  // How long a flight from `from` to `total` takes until the last icon has landed and the
  // number stands at the total.
  float SecondsToLand(int from, int total) const;

  void LateUpdate() override;

private:
  [[nodiscard]] engine::Sequence Flight(int from, int total, engine::vec3 start);
  void RollTo(int total, float seconds);
  void PopTarget();

  float shown_ = 0.0f;
  int written_ = -1; // the whole number last written to the label
  int total_ = 0;
  bool flying_ = false;
  engine::TweenHandle roll_;
  engine::TweenHandle pop_;
  engine::Ref<engine::SceneObject> armedSource_;
  uint64_t armedFrame_ = 0; // the frame of the arming (frames count from 1)
};

// The counter that shows `label`, or null when it has none (a fixture's plain label).
CounterFlight* CounterOf(const engine::Text* label);
// Shows a new total on a counter's label: through its CounterFlight where it has one, else
// written at once.
void ShowCounterTotal(engine::Text& label, int total);

} // namespace game

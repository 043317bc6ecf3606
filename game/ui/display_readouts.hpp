#pragma once
// Read-outs of the heads-up display that only show what the game already holds: the energy
// count beside the cells, the seconds left of the re-roll window on its button, and the rolled
// number, kept on its block while the block slides away. Each rewrites its label only when
// what it shows changes, so a steady frame formats nothing.
#include <string>

#include "engine/core/component.hpp"
#include "engine/ui/ui_elements.hpp"

namespace game {

class EnergyContainer;

// "7/10" beside the energy bar.
class EnergyCount : public engine::Component {
public:
  const EnergyContainer* energy = nullptr;
  engine::Text* label = nullptr;

  void Update() override;

private:
  int shown_ = -1;
};

// The re-roll button's caption with the whole seconds left of its window ("Roll again (3)"),
// counted in game time from the moment the button shows, as the window itself is.
class ReRollCountdown : public engine::Component {
public:
  engine::Text* caption = nullptr;
  std::string words = "Roll again";
  float windowSeconds = 0.0f;

  void OnEnable() override;
  void Update() override;

private:
  void Show(int secondsLeft);
  double openedAt_ = 0.0;
  int shown_ = -1;
};

// Shows the last number `source` held: the number stays on its block when the record is
// emptied at the piece's arrival, while the block slides out.
class HeldNumber : public engine::Component {
public:
  const engine::Text* source = nullptr;
  engine::Text* shown = nullptr;

  void Update() override;

private:
  uint32_t seen_ = 0;
};

} // namespace game

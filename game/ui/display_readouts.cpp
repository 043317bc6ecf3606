/*
 * Each frame these components compare a remembered value (a cell count, a whole second, a text
 * version) with the current one and return early on a match.
 */
#include "game/ui/display_readouts.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.hpp"
#include "game/board/energy_container.hpp"

namespace game {

void EnergyCount::Update() {
  if (!energy || !label)
    return;
  const int cells = std::clamp(energy->currentEnergyCells, 0, EnergyContainer::kCells);
  if (cells == shown_)
    return;
  shown_ = cells;
  label->SetText(std::to_string(cells) + "/" + std::to_string(EnergyContainer::kCells));
}

void ReRollCountdown::OnEnable() {
  openedAt_ = engine().time.time;
  shown_ = -1;
  Show(static_cast<int>(std::ceil(windowSeconds)));
}

void ReRollCountdown::Update() {
  const double left = windowSeconds - (engine().time.time - openedAt_);
  // Rounding up shows 3 while 2.6 s are left. The 1e-6 keeps a rounding error such as 2.0000001
  // from showing 3, and the max holds 0 after the window ends.
  Show(std::max(0, static_cast<int>(std::ceil(left - 1e-6))));
}

void ReRollCountdown::Show(int secondsLeft) {
  if (!caption || secondsLeft == shown_)
    return;
  shown_ = secondsLeft;
  caption->SetText(words + " (" + std::to_string(secondsLeft) + ")");
}

void HeldNumber::Update() {
  if (!source || !shown || source->version() == seen_)
    return;
  // Stored even for an empty text, so an emptied source is looked at once and the old number
  // stays.
  seen_ = source->version();
  if (!source->text().empty())
    shown->SetText(source->text());
}

} // namespace game

// The dice-number and timer blocks of the display.
#include "game/ui/readouts.hpp"

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/log/log.hpp"
#include "engine/tween/tweens.hpp"
#include "game/ui/ui_text.hpp"

namespace game {

namespace {

// Whole seconds of a lock count as shown: below zero (or not a number) reads as zero.
int WholeSeconds(float seconds) {
  if (!(seconds > 0.0f))
    return 0;
  if (seconds >= static_cast<float>(std::numeric_limits<int>::max()))
    return std::numeric_limits<int>::max();
  return static_cast<int>(std::floor(seconds));
}

} // namespace

std::string FormatLockTime(float seconds) {
  const int whole = WholeSeconds(seconds);
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%02d:%02d", whole / 60, whole % 60);
  return buffer;
}

void Readouts::DiceNumberUiUpdate(bool show, std::string_view num) {
  if (diceNumberText != nullptr)
    diceNumberText->SetText(num);
  if (diceNumberBlock == nullptr) {
    engine().log.Warning("Readouts: diceNumberBlock is not set in the scene");
    return;
  }
  engine().tweens.Restart(diceNumberBlock->gameObject(), show ? "in" : "out");
}

void Readouts::LockTime(bool isEnable, float timeToDisplay) {
  if (timerBlock == nullptr) {
    engine().log.Warning("Readouts: timerBlock is not set in the scene");
    return;
  }
  if (!isEnable) {
    // The block stays where it is; the next count slides it in again.
    timerBlock->check = false;
    shownTimerSeconds_ = -1;
    return;
  }
  if (!timerBlock->check) {
    engine().tweens.Restart(timerBlock->gameObject(), "in");
    timerBlock->check = true;
  }
  const int whole = WholeSeconds(timeToDisplay);
  if (whole == shownTimerSeconds_)
    return; // a count called every frame formats only when the second changes
  shownTimerSeconds_ = whole;
  if (!(timeToDisplay >= 0.0f)) {
    engine().log.Warning("LockTime: " + std::to_string(timeToDisplay) +
                         " is not a count of seconds; the timer shows 00:00");
  }
  if (timerBlock->dialogue != nullptr)
    timerBlock->dialogue->SetText(FormatLockTime(timeToDisplay));
}

} // namespace game

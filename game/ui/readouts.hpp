#pragma once
// The readouts part of the screen manager: the counters and texts of the heads-up display (the
// rolled number and the lock timer blocks, the star and coin counts, the level's title, the
// objective texts, the prompt at the die) and the spots and flights that feed them.
#include <string>
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/ui/ui_elements.hpp"

namespace game {

class CounterFlight;
class DieGuide;
class ObjectiveHandler;
class UIText;

class Readouts : public engine::Component {
public:
  // ---- blocks and labels (scene) ----
  UIText* diceNumberBlock = nullptr;
  UIText* timerBlock = nullptr;
  engine::Text* diceNumberText = nullptr;
  engine::Text* starNum = nullptr;
  engine::Text* coinsNum = nullptr;
  engine::Text* levelTitle = nullptr;      // "Level 3 · Hillside"
  engine::SceneObject* coinIcon = nullptr; // where flying coins land
  CounterFlight* energyFlight = nullptr;   // energy flying into the bar
  DieGuide* dieGuide = nullptr;            // the prompt, the arrow and a refusal's words
  engine::Canvas* dicePointingCanvas = nullptr;
  ObjectiveHandler* objectiveTexts = nullptr;
  engine::Text* starInvestCount = nullptr;

  // The rolled number slides in with its text, or out.
  void DiceNumberUiUpdate(bool show, std::string_view num);
  // The lock timer slides in and counts `timeToDisplay` down; disabled, it stays where it is.
  void LockTime(bool isEnable, float timeToDisplay);

private:
  // The text last written to the timer block, so an unchanged second writes nothing.
  int shownTimerSeconds_ = -1;
};

// "{0:00}:{1:00}" of whole minutes and seconds: 75 s reads 01:15.
std::string FormatLockTime(float seconds);

} // namespace game

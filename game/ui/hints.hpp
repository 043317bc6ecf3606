#pragma once
// The hints part of the screen manager, as each level's plan says: the level-3 introduction
// with its free key hint and the groups of the display it hides meanwhile, and the hints bought
// with a rewarded advertisement (the key first, the exit door once the key is held), with the
// bulb that shows whether the next one can be bought.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/ui/ui_elements.hpp"

namespace game {

class Hints : public engine::Component {
public:
  // ---- buttons (scene) ----
  engine::Button* hintBtn = nullptr; // the introduction's free hint
  engine::Button* revealHintBtn = nullptr;
  engine::Button* hintBtnWithAd = nullptr;
  engine::SceneObject* activebulb = nullptr;
  engine::SceneObject* deActivebulb = nullptr;
  // The markers over each level's key and exit door, by level index (null for a level that
  // sells no hints), hidden until a hint reveals them.
  std::vector<engine::SceneObject*> keyHints;
  std::vector<engine::SceneObject*> exitDoorHints;

  // ---- the level-3 hint introduction and the groups it hides ----
  engine::SceneObject* blackscreen = nullptr;
  engine::SceneObject* HintButton = nullptr;
  engine::SceneObject* PointingHand = nullptr;
  engine::SceneObject* HintBackgroundOverlay = nullptr;
  engine::SceneObject* Diceplatform = nullptr;
  engine::SceneObject* Stars = nullptr;
  engine::SceneObject* Energy = nullptr;
  engine::SceneObject* Coins = nullptr;
  engine::SceneObject* Settings = nullptr;
  engine::SceneObject* KeyBackground = nullptr;
  engine::SceneObject* Footer = nullptr;
  engine::SceneObject* diceIsland = nullptr;

  void Start() override; // wires the hint buttons; the paid button shows where hints are sold

  void Level2HintUI(bool one, bool two);
  void RevealFirstHint();
  void OnHintBtnClick();
  void OnHintWithAdBtnClick();
  // The hint advertisement was watched: the level's hint rule decides what it reveals.
  void OnLevelHintRevealed();
  // The markers of level number `levelNumber` (null where it has none).
  engine::SceneObject* KeyHintOf(int levelNumber) const;
  engine::SceneObject* ExitDoorHintOf(int levelNumber) const;
  void OnRevealHintBtnClick();
  // Lights the bulb and lets the hint-with-ad button take clicks again (the key re-arms it).
  void ArmHintButton();

private:
  void RevealPaidHint(engine::SceneObject* keyHint, engine::SceneObject* exitDoorHint);
  void SpendHintButton();
};

} // namespace game

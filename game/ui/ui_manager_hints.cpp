// Hints: the level-3 introduction with its free key hint, and the hints bought with a
// rewarded advertisement (the key first, the exit door once the key is held).
#include <initializer_list>

#include "engine/core/component.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/log/log.hpp"
#include "game/ads/ad_manager.hpp"
#include "game/audio/sound_manager.hpp"
#include "game/board/game_controller.hpp"
#include "game/board/player.hpp"
#include "game/ui/ui_manager.hpp"

namespace game {

namespace {

void SetAllActive(std::initializer_list<engine::SceneObject*> objects, bool value) {
  for (engine::SceneObject* obj : objects) {
    if (obj != nullptr)
      obj->SetActive(value);
  }
}

bool PlayerHoldsKey() {
  const GameController* gc = GameController::Instance.get();
  return gc != nullptr && gc->player != nullptr && gc->player->hasExitKey;
}

} // namespace

void UiManager::Level2HintUI(bool one, bool two) {
  SetAllActive({blackscreen, HintButton, PointingHand, HintBackgroundOverlay}, one);
  SetAllActive({Diceplatform, Stars, Energy, Coins, Settings, KeyBackground, Footer, diceIsland},
               two);
}

void UiManager::RevealFirstHint() {
  PlayRewardSound();
  SetAllActive({level3KeyHint}, true);
  Level2HintUI(false, true);
  // The hint-with-ad button appears already spent: the next hint waits for the key.
  SpendHintButton();
  if (hintBtnWithAd != nullptr)
    hintBtnWithAd->gameObject().SetActive(true);
}

void UiManager::OnHintBtnClick() {
  RevealFirstHint();
}

void UiManager::OnHintWithAdBtnClick() {
  const int level = GameController::Instance ? GameController::Instance->levelnumber : 0;
  switch (level) {
  case 3:
    isLevel3HintAdWatch = true;
    break;
  case 4:
    isLevel4HintAdWatch = true;
    break;
  case 5:
    isLevel5HintAdWatch = true;
    break;
  case 6:
    isLevel6HintAdWatch = true;
    break;
  default:
    break;
  }
  if (!AdManager::instance) {
    engine().log.Warning("OnHintWithAdBtnClick: no rewarded-ad manager is running");
    return;
  }
  AdManager::instance->ShowRewardedAd();
}

void UiManager::Level3OnHintRevealed() {
  // Before the key the level-3 button has nothing to sell, and stays armed.
  if (!PlayerHoldsKey())
    return;
  PlayRewardSound();
  SetAllActive({level3ExitDoorHint}, true);
  SpendHintButton();
}

void UiManager::Level4OnHintRevealed() {
  RevealPaidHint(level4KeyHint, level4ExitDoorHint);
}

void UiManager::Level5OnHintRevealed() {
  RevealPaidHint(level5KeyHint, level5ExitDoorHint);
}

void UiManager::Level6OnHintRevealed() {
  RevealPaidHint(level6KeyHint, level6ExitDoorHint);
}

void UiManager::OnRevealHintBtnClick() {
  if (!GameController::Instance) {
    engine().log.Warning("OnRevealHintBtnClick: no game controller in the scene");
    return;
  }
  GameController::Instance->RevealHintAd();
}

void UiManager::RevealPaidHint(engine::SceneObject* keyHint, engine::SceneObject* exitDoorHint) {
  PlayRewardSound();
  SetAllActive({PlayerHoldsKey() ? exitDoorHint : keyHint}, true);
  SpendHintButton();
}

// Unlit bulb and a button that stays visible but takes no clicks, until the key re-arms it.
// Both switch `interactable` only: a lit bulb always goes with a button that takes the click.
void UiManager::SpendHintButton() {
  SetAllActive({activebulb}, false);
  SetAllActive({deActivebulb}, true);
  if (hintBtnWithAd != nullptr)
    hintBtnWithAd->interactable = false;
}

void UiManager::ArmHintButton() {
  SetAllActive({activebulb}, true);
  SetAllActive({deActivebulb}, false);
  if (hintBtnWithAd != nullptr) {
    hintBtnWithAd->SetEnabled(true);
    hintBtnWithAd->interactable = true;
  }
}

} // namespace game

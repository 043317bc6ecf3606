// Hints, as each level's plan says: the introduction with its free key hint, and the hints
// bought with a rewarded advertisement (the key first, the exit door once the key is held).
#include "game/ui/hints.hpp"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/log/log.hpp"
#include "game/ads/ad_manager.hpp"
#include "game/audio/sound_manager.hpp"
#include "game/board/game_controller.hpp"
#include "game/board/live_scene.hpp"
#include "game/board/player.hpp"
#include "game/ui/popup_types.hpp"
#include "game/ui/wire_button.hpp"

namespace game {

namespace {

void SetAllActive(std::initializer_list<engine::SceneObject*> objects, bool value) {
  for (engine::SceneObject* obj : objects) {
    if (obj != nullptr)
      obj->SetActive(value);
  }
}

bool PlayerHoldsKey() {
  const GameController* gc = LiveController();
  return gc != nullptr && gc->player != nullptr && gc->player->hasExitKey;
}

int LevelNumber() {
  return LiveController() ? LiveController()->levelnumber : 0;
}

HintRule LevelHints() {
  return LiveController() ? LiveController()->Plan().hints : HintRule::None;
}

engine::SceneObject* MarkerOf(const std::vector<engine::SceneObject*>& markers, int levelNumber) {
  const int index = levelNumber - 1;
  return index >= 0 && index < static_cast<int>(markers.size())
             ? markers[static_cast<size_t>(index)]
             : nullptr;
}

} // namespace

void Hints::Start() {
  if (hintBtn != nullptr)
    hintBtn->gameObject().SetActive(false);
  if (hintBtnWithAd != nullptr)
    hintBtnWithAd->gameObject().SetActive(LevelHints() == HintRule::Paid);

  const auto wire = [this](engine::Button* button, std::string_view field, Callback action) {
    WireButton(*this, "Hints", button, field, std::move(action));
  };
  wire(hintBtn, "hintBtn", [this] { RevealFirstHint(); });
  wire(revealHintBtn, "revealHintBtn", [this] { OnRevealHintBtnClick(); });
  wire(hintBtnWithAd, "hintBtnWithAd", [this] { OnHintWithAdBtnClick(); });
}

void Hints::Level2HintUI(bool one, bool two) {
  SetAllActive({blackscreen, HintButton, PointingHand, HintBackgroundOverlay}, one);
  SetAllActive({Diceplatform, Stars, Energy, Coins, Settings, KeyBackground, Footer, diceIsland},
               two);
}

void Hints::RevealFirstHint() {
  PlayRewardSound();
  SetAllActive({KeyHintOf(LevelNumber())}, true);
  Level2HintUI(false, true);
  // The hint-with-ad button appears already spent: the next hint waits for the key.
  SpendHintButton();
  if (hintBtnWithAd != nullptr)
    hintBtnWithAd->gameObject().SetActive(true);
}

void Hints::OnHintBtnClick() {
  RevealFirstHint();
}

void Hints::OnHintWithAdBtnClick() {
  AdRequest request;
  // Watched to its close, the advertisement reveals what the level's hint rule gives.
  if (LevelHints() != HintRule::None)
    request.watched = WhileAlive(this, &Hints::OnLevelHintRevealed);
  ads::RequestRewarded(engine(), "OnHintWithAdBtnClick", std::move(request));
}

void Hints::OnLevelHintRevealed() {
  const int level = LevelNumber();
  switch (LevelHints()) {
  case HintRule::None:
    return;
  case HintRule::Introduction:
    // The key hint was the introduction's gift: before the key the button has nothing to
    // sell, and stays armed.
    if (!PlayerHoldsKey())
      return;
    PlayRewardSound();
    SetAllActive({ExitDoorHintOf(level)}, true);
    SpendHintButton();
    return;
  case HintRule::Paid:
    RevealPaidHint(KeyHintOf(level), ExitDoorHintOf(level));
    return;
  }
}

engine::SceneObject* Hints::KeyHintOf(int levelNumber) const {
  return MarkerOf(keyHints, levelNumber);
}

engine::SceneObject* Hints::ExitDoorHintOf(int levelNumber) const {
  return MarkerOf(exitDoorHints, levelNumber);
}

void Hints::OnRevealHintBtnClick() {
  if (!LiveController()) {
    engine().log.Warning("OnRevealHintBtnClick: no game controller in the scene");
    return;
  }
  LiveController()->RevealHintAd();
}

void Hints::RevealPaidHint(engine::SceneObject* keyHint, engine::SceneObject* exitDoorHint) {
  PlayRewardSound();
  SetAllActive({PlayerHoldsKey() ? exitDoorHint : keyHint}, true);
  SpendHintButton();
}

// Unlit bulb and a button that stays visible but takes no clicks, until the key re-arms it.
// Both switch `interactable` only: a lit bulb always goes with a button that takes the click.
void Hints::SpendHintButton() {
  SetAllActive({activebulb}, false);
  SetAllActive({deActivebulb}, true);
  if (hintBtnWithAd != nullptr)
    hintBtnWithAd->interactable = false;
}

void Hints::ArmHintButton() {
  SetAllActive({activebulb}, true);
  SetAllActive({deActivebulb}, false);
  if (hintBtnWithAd != nullptr) {
    hintBtnWithAd->SetEnabled(true);
    hintBtnWithAd->interactable = true;
  }
}

} // namespace game

// The pop-up operations of the screen manager: opening and hiding a pop-up, and the fly-in of
// its inner panel from the screen spot of the piece's tile.
#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/component.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/math.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/sequence.hpp"
#include "engine/log/log.hpp"
#include "game/board/game_controller.hpp"
#include "game/board/player.hpp"
#include "game/board/tile.hpp"
#include "game/ui/level_end_screens.hpp"
#include "game/ui/modal_stack.hpp"
#include "game/ui/notice_extras.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/ui/ui_popup.hpp"

namespace game {

namespace {

constexpr float kFlyInStartScale = 0.1f;
constexpr float kFlyInEndScale = 0.9f;

bool IsOpen(const UiPopUp* popUp) {
  return popUp != nullptr && popUp->gameObject().activeSelf();
}

const char* LayoutName(PopupType type) {
  switch (type) {
  case PopupType::ONE_BTN:
    return "ONE_BTN";
  case PopupType::TWO_BTN:
    return "TWO_BTN";
  case PopupType::TUTORIAL:
    return "TUTORIAL";
  }
  return "an unknown layout";
}

} // namespace

void UiManager::EnableDisablePopUps(UiPopUp* popUp, PopupType type, GenericPopTypeEnum popupTyp,
                                    bool /*isFirst*/, bool show, std::string_view coins,
                                    std::string_view info, Callback actionOne, Callback actionTwo) {
  if (popUp == nullptr) {
    engine().log.Warning("EnableDisablePopUps: no pop-up given for the message \"" +
                         std::string(info) + "\"; its slot is not set in the scene");
    return;
  }
  engine::SceneObject& window = popUp->gameObject();
  // The penalty pop-up wears the game-over dress only for game over, which puts it on after.
  if (popUp == punishmentPopup && levelEnd != nullptr)
    levelEnd->HideGameOver();
  // The one-button pop-up's extras belong to the message they were added to.
  if (popUp == oneBtnPopUp && noticeExtras != nullptr)
    noticeExtras->Clear();

  // 1. The title kind is stored first: the picture follows when the pop-up becomes active.
  auto* generic = window.GetComponent<GenericPopUp>();
  if (popupTyp != GenericPopTypeEnum::None && generic != nullptr)
    generic->popUpType = popupTyp;

  // 2. Hiding only.
  if (!show) {
    window.SetActive(false);
    return;
  }

  // 3. Texts, then activation (which picks the title picture).
  popUp->DisplayText(info);
  popUp->UpdateCoins(coins);
  window.SetActive(true);

  // 4. Fly-in: the one-button pop-up wins over the punishment pop-up, whichever was shown.
  UiPopUp* flying = nullptr;
  if (IsOpen(oneBtnPopUp))
    flying = oneBtnPopUp;
  else if (IsOpen(punishmentPopup))
    flying = punishmentPopup;
  if (flying != nullptr) {
    auto* panel = flying->gameObject().GetComponent<GenericPopUp>();
    const GameController* gc = GameController::Instance.get();
    const Tile* tile = (gc && gc->player) ? gc->player->currentTile : nullptr;
    if (panel == nullptr || panel->infoPopUp == nullptr) {
      engine().log.Warning("EnableDisablePopUps: '" + flying->gameObject().name() +
                           "' has no GenericPopUp with an infoPopUp; it opens in place");
    } else if (tile == nullptr) {
      engine().log.Warning("EnableDisablePopUps: the piece stands on no tile; '" +
                           flying->gameObject().name() + "' opens in place");
    } else {
      AnimatePopUp(*panel->infoPopUp, tile->gameObject());
    }
  }

  // 5. Callbacks, only where the layout fits the pop-up's buttons.
  if (type == PopupType::TWO_BTN) {
    if (auto* two = dynamic_cast<TwoBtnPopup*>(popUp)) {
      two->RegisterFunctionOnBtnOne(std::move(actionOne));
      two->RegisterFunctionOnBtnTwo(std::move(actionTwo));
      return;
    }
  } else if (type == PopupType::ONE_BTN) {
    if (auto* one = dynamic_cast<OneBtnPopup*>(popUp)) {
      one->RegisterFunctionOnBtnOne(std::move(actionOne));
      return;
    }
  } else {
    return; // a tutorial opening keeps whatever its buttons had
  }
  engine().log.Warning(std::string("EnableDisablePopUps: the layout ") + LayoutName(type) +
                       " does not fit '" + window.name() +
                       "'; its buttons keep the callbacks of the previous opening");
}

bool UiManager::IsOneButtonPopUpOpen() const {
  return IsScreenOpen(engine(), ScreenKind::Notice);
}

void UiManager::AnimatePopUp(engine::SceneObject& obj, engine::SceneObject& Target) {
  engine::Camera* camera = mainCam;
  if (camera == nullptr || defaultPos == nullptr) {
    engine().log.Warning(std::string("AnimatePopUp: ") +
                         (camera == nullptr ? "mainCam" : "defaultPos") +
                         " is not set in the scene; '" + obj.name() + "' opens in place");
    return;
  }
  targetPopUp = &obj;
  // Interface objects are placed in screen pixels.
  const engine::vec3 spot = camera->WorldToScreenPoint(Target.WorldPosition());
  obj.SetWorldPosition(engine::vec3(spot.x, spot.y, 0.0f));
  obj.localScale = engine::vec3(kFlyInStartScale);
  test = true;
}

engine::Sequence UiManager::UiObjectTrack(engine::SceneObject* obj, engine::SceneObject* Target) {
  co_await engine::WaitSeconds(0);
  if (obj == nullptr || Target == nullptr)
    co_return;
  AnimatePopUp(*obj, *Target);
  co_await engine::WaitSeconds(0.3);
  obj->SetActive(true);
}

void UiManager::Reposition(engine::SceneObject& a, float step) {
  const float t = std::clamp(step, 0.0f, 1.0f);
  const engine::vec3 scale = a.localScale;
  a.localScale = engine::vec3(scale.x + (kFlyInEndScale - scale.x) * t,
                              scale.y + (kFlyInEndScale - scale.y) * t, 0.0f);
  if (defaultPos == nullptr)
    return;
  const engine::vec3 from = a.WorldPosition();
  const engine::vec3 to = defaultPos->WorldPosition();
  a.SetWorldPosition(
      engine::vec3(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t, 0.0f));
}

void UiManager::BuyStarsAtTheWall() {
  ClosePopUp(oneBtnPopUp, false);
  if (storePanel != nullptr)
    storePanel->SetActive(true);
}

void UiManager::LeaveAtTheWall() {
  ClosePopUp(oneBtnPopUp, false);
  OnHomeBtnClick();
}

// A closing button's common end: hide the pop-up, stop the fly-in and, where asked, bring the
// dice-pointing hint back a moment later.
void UiManager::ClosePopUp(UiPopUp* popUp, bool rearmPointingHint) {
  if (popUp != nullptr)
    popUp->gameObject().SetActive(false);
  test = false;
  if (rearmPointingHint && GameController::Instance)
    GameController::Instance->EnablePointingCanvas(true, 0.1f);
}

} // namespace game

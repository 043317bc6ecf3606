#include "game/ui/ui_popup.hpp"

#include <string>
#include <utility>

#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/log/log.hpp"

namespace game {

namespace {

void WarnMissing(const engine::Component& owner, std::string_view what) {
  owner.engine().log.Warning("Pop-up '" + owner.gameObject().name() + "' has no " +
                             std::string(what) + ": give it one in the scene");
}

// A button runs only the callback of the latest opening: run-time listeners go, the scene's
// own bindings stay.
void Register(const engine::Component& owner, engine::Button* button, std::string_view field,
              Callback func) {
  if (button == nullptr) {
    WarnMissing(owner, field);
    return;
  }
  button->onClick.RemoveAllListeners();
  if (!func) {
    // An empty callback would throw when the button is pressed; the button then does only
    // what the scene bound to it.
    owner.engine().log.Warning("Pop-up '" + owner.gameObject().name() +
                               "' was opened without a callback for " + std::string(field));
    return;
  }
  button->onClick.AddListener(std::move(func));
}

} // namespace

// ---- UiPopUp ----

void UiPopUp::DisplayText(std::string_view infoToDisplay) {
  if (infoText == nullptr) {
    WarnMissing(*this, "infoText");
    return;
  }
  infoText->SetText(infoToDisplay);
}

void UiPopUp::UpdateCoins(std::string_view coinsCount) {
  if (rewardedCoinsText == nullptr) {
    WarnMissing(*this, "rewardedCoinsText");
    return;
  }
  std::string line(coinsCount);
  line += " Coins";
  rewardedCoinsText->SetText(line);
}

// ---- OneBtnPopup, TwoBtnPopup ----

void OneBtnPopup::RegisterFunctionOnBtnOne(Callback func) {
  Register(*this, btnOne, "btnOne", std::move(func));
}

void TwoBtnPopup::RegisterFunctionOnBtnOne(Callback func) {
  Register(*this, btnOne, "btnOne", std::move(func));
}

void TwoBtnPopup::RegisterFunctionOnBtnTwo(Callback func) {
  Register(*this, btnTwo, "btnTwo", std::move(func));
}

// ---- GenericPopUp ----

void GenericPopUp::OnEnable() {
  const engine::Sprite* picture = nullptr;
  switch (popUpType) {
  case GenericPopTypeEnum::CLUE:
    picture = clue;
    break;
  case GenericPopTypeEnum::REWARD:
    picture = reward;
    break;
  case GenericPopTypeEnum::PUNISHMENT:
    picture = punishment;
    break;
  case GenericPopTypeEnum::Objective:
    picture = objectiveSprite;
    break;
  case GenericPopTypeEnum::HINT:
    picture = hintSprite;
    break;
  default:
    // None, Key and any number outside the enumeration have no picture of their own.
    picture = objectiveSprite;
    engine().log.Info("Please set type of PopUp");
    break;
  }
  if (popUpTitleImage == nullptr) {
    WarnMissing(*this, "popUpTitleImage");
    return;
  }
  popUpTitleImage->sprite = picture;
}

} // namespace game

#include "game/ui/ui_popup.hpp"

#include <optional>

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

namespace {
// The title picture of a kind; none for None and Key, which have no picture of their own.
std::optional<const engine::Sprite*> TitlePictureOf(const GenericPopUp& p,
                                                    GenericPopTypeEnum kind) {
  switch (kind) {
  case GenericPopTypeEnum::CLUE:
    return p.clue;
  case GenericPopTypeEnum::REWARD:
    return p.reward;
  case GenericPopTypeEnum::PUNISHMENT:
    return p.punishment;
  case GenericPopTypeEnum::Objective:
    return p.objectiveSprite;
  case GenericPopTypeEnum::HINT:
    return p.hintSprite;
  case GenericPopTypeEnum::None:
  case GenericPopTypeEnum::Key:
    return std::nullopt;
  }
  return std::nullopt; // a number outside the enumeration
}
} // namespace

void GenericPopUp::OnEnable() {
  const std::optional<const engine::Sprite*> own = TitlePictureOf(*this, popUpType);
  if (!own) // None, Key and any number outside the enumeration show the objective's picture
    engine().log.Info("Please set type of PopUp");
  const engine::Sprite* picture = own.value_or(objectiveSprite);
  if (popUpTitleImage == nullptr) {
    WarnMissing(*this, "popUpTitleImage");
    return;
  }
  popUpTitleImage->sprite = picture;
}

} // namespace game

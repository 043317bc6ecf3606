#pragma once
// The pop-up windows that the scene holds ready: a message, a coins line and one or two
// buttons whose callbacks the caller of each opening hands in.
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/ui/ui_elements.hpp"
#include "game/ui/popup_types.hpp"

namespace game {

class UiPopUp : public engine::Component {
public:
  engine::Text* infoText = nullptr;
  engine::Text* rewardedCoinsText = nullptr;

  void DisplayText(std::string_view infoToDisplay);
  void UpdateCoins(std::string_view coinsCount); // shown followed by " Coins"
};

class OneBtnPopup : public UiPopUp {
public:
  engine::Button* btnOne = nullptr;
  // Replaces the callbacks added at run time; the scene's own bindings stay.
  void RegisterFunctionOnBtnOne(Callback func);
};

class TwoBtnPopup : public UiPopUp {
public:
  engine::Button* btnOne = nullptr;
  engine::Button* btnTwo = nullptr;
  void RegisterFunctionOnBtnOne(Callback func);
  void RegisterFunctionOnBtnTwo(Callback func);
};

// Picks the title picture of its pop-up each time the pop-up opens.
class GenericPopUp : public engine::Component {
public:
  GenericPopTypeEnum popUpType = GenericPopTypeEnum::None;
  const engine::Sprite* reward = nullptr;
  const engine::Sprite* punishment = nullptr;
  const engine::Sprite* clue = nullptr;
  const engine::Sprite* objectiveSprite = nullptr;
  const engine::Sprite* hintSprite = nullptr;
  engine::Image* popUpTitleImage = nullptr;
  engine::SceneObject* infoPopUp = nullptr; // the inner panel that flies in

  void OnEnable() override;
};

} // namespace game

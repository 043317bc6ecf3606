#pragma once
#include <string>

#include "engine/core/component.hpp"
#include "engine/ui/ui_elements.hpp"

namespace game {

class GenericPopUp;
class UiPopUp;

// Gives one message of a shared pop-up a title picture of its own: the one-button pop-up
// shows the key found with the reward's title kind, and a gift would say the wrong thing. On
// the pop-up's object after its GenericPopUp, it runs on the same activation, just after the
// title kind chose its picture, and replaces that picture when the pop-up shows `message`.
class MessageTitle : public engine::Component {
public:
  UiPopUp* popUp = nullptr;
  GenericPopUp* title = nullptr;
  std::string message;
  const engine::Sprite* picture = nullptr;

  void OnEnable() override;
};

} // namespace game

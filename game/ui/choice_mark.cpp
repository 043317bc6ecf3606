/*
 * A screen's kind is turned into roles for up to two buttons, and each role is stored on its
 * button as a ChoiceMark component together with the key behaviour that follows from it. Later
 * lookups read only that component, so a button that was never marked has no role and cannot be
 * found by one.
 */
#include "game/ui/choice_mark.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/input/key_shortcut.hpp"
#include "game/ui/ui_popup.hpp"

namespace game {

const char* ChoiceRoleName(ChoiceRole role) {
  switch (role) {
  case ChoiceRole::Safe:
    return "Safe";
  case ChoiceRole::GoOn:
    return "GoOn";
  case ChoiceRole::Costly:
    return "Costly";
  case ChoiceRole::Reward:
    return "Reward";
  }
  return "a role of no name";
}

void MarkChoice(engine::Button& button, ChoiceRole role) {
  engine::SceneObject& o = button.gameObject();
  o.AddComponent<ChoiceMark>().role = role;
  switch (role) {
  case ChoiceRole::Safe: {
    auto& keys = o.AddComponent<engine::KeyShortcut>();
    keys.key = engine::Key::Escape;
    keys.pressedByEnter = true;
    break;
  }
  case ChoiceRole::GoOn:
    break;
  case ChoiceRole::Costly:
  case ChoiceRole::Reward:
    o.AddComponent<engine::KeyShortcut>().access = engine::KeyAccess::NeverPressed;
    break;
  }
}

ButtonRoles RolesOf(ScreenKind kind) {
  switch (kind) {
  case ScreenKind::Notice:
    return {ChoiceRole::Safe, std::nullopt};
  case ScreenKind::EnergyFinished: // pay in stars, or watch for the energy
  case ScreenKind::Penalty:        // take the penalty, or watch to skip it
    return {ChoiceRole::Costly, ChoiceRole::Reward};
  case ScreenKind::LevelWon: // giving the level again forfeits its reward; going on is free
    return {ChoiceRole::Costly, ChoiceRole::GoOn};
  case ScreenKind::TutorialWon:
    return {ChoiceRole::GoOn, std::nullopt};
  case ScreenKind::LeaveQuestion: // leave the level, or stay
    // The order is btnOne, then btnTwo: here the second button gets Safe, and with it Escape and
    // Enter.
    return {ChoiceRole::Costly, ChoiceRole::Safe};
  case ScreenKind::KeyFound:
  case ScreenKind::Hint:
  case ScreenKind::Store:
  case ScreenKind::Settings:
  case ScreenKind::HintIntroduction:
    // With both roles empty, MarkChoices leaves the buttons of these kinds unmarked.
    return {};
  }
  return {};
}

void MarkChoices(UiPopUp& popUp, ScreenKind kind) {
  const ButtonRoles roles = RolesOf(kind);
  engine::Button* one = nullptr;
  engine::Button* two = nullptr;
  // A pop-up of neither class leaves both pointers null, so nothing is marked.
  if (auto* single = dynamic_cast<OneBtnPopup*>(&popUp)) {
    one = single->btnOne;
  } else if (auto* pair = dynamic_cast<TwoBtnPopup*>(&popUp)) {
    one = pair->btnOne;
    two = pair->btnTwo;
  }
  if (one != nullptr && roles.one)
    MarkChoice(*one, *roles.one);
  if (two != nullptr && roles.two)
    MarkChoice(*two, *roles.two);
}

std::optional<ChoiceRole> RoleOf(const engine::Button& button) {
  if (const auto* mark = button.gameObject().GetComponent<ChoiceMark>())
    return mark->role;
  return std::nullopt;
}

engine::Button* ChoiceUnder(const engine::SceneObject& object, ChoiceRole role) {
  // An inactive object ends the search for its whole subtree.
  if (!object.activeInHierarchy())
    return nullptr;
  // An unmarked button yields nullopt, which equals no role. A button that fails any of these
  // tests does not end the search: its children are still looked through.
  if (auto* b = object.GetComponent<engine::Button>();
      b && b->interactable && b->isActiveAndEnabled() && RoleOf(*b) == role)
    return b;
  for (const auto& child : object.children()) {
    if (engine::Button* b = ChoiceUnder(*child, role))
      return b;
  }
  return nullptr;
}

} // namespace game

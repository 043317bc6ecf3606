#pragma once
// The role of a screen's choice button (ChoiceRole), marked on the button where the screen is
// built. The keys follow from the mark, and a pop-up opened from a description hands each
// choice's action to the button of its role; the bot finds a screen's choices by it too.
//
//   MarkChoice(stay, ChoiceRole::Safe); // Escape and Enter press it
#include <optional>

#include "engine/core/component.hpp"
#include "engine/ui/ui_elements.hpp"
#include "game/ui/game_screen.hpp"
#include "game/ui/popup_types.hpp"

namespace game {

class UiPopUp;

class ChoiceMark : public engine::Component {
public:
  ChoiceRole role = ChoiceRole::Safe;
};

// Marks `button` with `role` and gives it the keys of its role: a safe choice carries the
// Escape shortcut and is Enter's default; a costly or a rewarded one is never pressed by a key;
// a way on carries no shortcut (Enter presses it as its screen's first usable button).
void MarkChoice(engine::Button& button, ChoiceRole role);

// What the buttons of the pop-up of `kind` with a message are, first button first (none for a
// screen without one, and for the second button of a one-button pop-up).
struct ButtonRoles {
  std::optional<ChoiceRole> one;
  std::optional<ChoiceRole> two;
};
ButtonRoles RolesOf(ScreenKind kind);

// Marks the buttons of `popUp`, the pop-up of `kind`, with the roles of its kind.
void MarkChoices(UiPopUp& popUp, ScreenKind kind);

// The role marked on `button`, if any.
std::optional<ChoiceRole> RoleOf(const engine::Button& button);

// The first usable button marked `role` under `object`, depth first, or null.
engine::Button* ChoiceUnder(const engine::SceneObject& object, ChoiceRole role);

} // namespace game

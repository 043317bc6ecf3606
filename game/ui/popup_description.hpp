#pragma once
// What a pop-up says and offers, handed to Popups::Open: its title kind, its message, the coins
// line of a win screen, and what each of its choices does, each named by the role of the button
// it goes to (ChoiceRole, marked on the buttons where the scene is built).
//
//   popups.Open(ScreenKind::Penalty, {.title = GenericPopTypeEnum::PUNISHMENT,
//                                     .text = "The energy will get half",
//                                     .choices = {{ChoiceRole::Costly, [] { ... }},
//                                                 {ChoiceRole::Reward, [this] { ... }}}});
#include <string_view>
#include <vector>

#include "game/ui/popup_types.hpp"

namespace game {

// What one choice does when pressed. The action belongs to the opener: it decides whether the
// pop-up closes (Popups::Close), stays (an advertisement is on its way) or the scene goes.
struct PopupChoice {
  ChoiceRole role = ChoiceRole::Safe;
  Callback action;
};

struct PopupDescription {
  // The title kind to show; None keeps the kind the pop-up had (the win screens', the home
  // confirmation's). The picture follows when the pop-up shows, so an open one keeps its own.
  GenericPopTypeEnum title = GenericPopTypeEnum::None;
  std::string_view text;
  // The amount of a win screen's coins line, shown followed by " Coins".
  std::string_view coins = {};
  // One for each of the pop-up's buttons, by its role.
  std::vector<PopupChoice> choices;
};

} // namespace game

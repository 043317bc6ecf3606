#pragma once
// A part of the screen manager adds its action to one of its scene's buttons; a button the
// scene did not set is named in a warning and does nothing.
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/ui/ui_elements.hpp"
#include "game/ui/popup_types.hpp"

namespace game {

// `partName` names the part in the warning ("Hints"), `field` the button ("hintBtn").
void WireButton(engine::Component& part, std::string_view partName, engine::Button* button,
                std::string_view field, Callback action);

} // namespace game

/*
 * Adds a run-time action to a scene button on top of the listeners it already has, and turns an
 * unset button into a warning naming part and field.
 */
#include "game/ui/wire_button.hpp"

#include <string>
#include <utility>

#include "engine/core/engine.hpp"
#include "engine/log/log.hpp"

namespace game {

void WireButton(engine::Component& part, std::string_view partName, engine::Button* button,
                std::string_view field, Callback action) {
  if (button == nullptr) {
    part.engine().log.Warning(std::string(partName) + ": the button '" + std::string(field) +
                              "' is not set in the scene; it does nothing");
    return;
  }
  button->onClick.AddListener(std::move(action));
}

} // namespace game

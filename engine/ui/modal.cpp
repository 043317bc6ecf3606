#include "engine/ui/modal.hpp"

#include "engine/core/engine.hpp"
#include "engine/ui/modal_stack.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine {

void Modal::OnEnable() {
  engine().ui.modals.Open(*this, engine().ui.canvases());
}

void Modal::OnDisable() {
  engine().ui.modals.Close(*this);
}

// A screen destroyed with its scene leaves too, whether or not its hooks ran.
void Modal::OnDetach() {
  engine().ui.modals.Close(*this);
}

} // namespace engine

/*
 * Answers what is open by reading the engine's modal stack on each call, keeping no state of its
 * own.
 */
#include "game/ui/modal_stack.hpp"

#include "engine/core/engine.hpp"
#include "engine/ui/modal_stack.hpp"
#include "engine/ui/ui_system.hpp"

namespace game {

namespace detail {
std::span<engine::Modal* const> OpenModals(const engine::Engine& engine) {
  return engine.ui.modals.open();
}
} // namespace detail

bool ScreensHoldTheDie(const engine::Engine& engine) {
  return !engine.ui.modals.empty();
}

const GameScreen* TopScreen(const engine::Engine& engine) {
  // A top modal of another type makes the cast null, even with a game screen open beneath it.
  return dynamic_cast<const GameScreen*>(engine.ui.modals.Top());
}

const GameScreen* OpenScreen(const engine::Engine& engine, ScreenKind kind) {
  const GameScreen* found = nullptr;
  ForEachOpenScreen(engine, [&](const GameScreen& screen) {
    // The walk goes on after a match, so of two screens of one kind the upper is returned.
    if (screen.kind == kind)
      found = &screen;
  });
  return found;
}

} // namespace game

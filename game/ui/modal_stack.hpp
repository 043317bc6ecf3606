#pragma once
// The game's reading of the interface's modal stack (engine.ui.modals): which of its screens
// are open, the one on top, and what the open screens hold. Nothing here is kept: every answer
// comes from the stack, which changes only as screens show and hide.
//
//   if (const GameScreen* top = TopScreen(engine)) ... // the screen a press reaches
//   if (ScreensHoldTheDie(engine)) ...                 // a tap on the die is refused
#include <span>

#include "game/ui/game_screen.hpp"

namespace engine {
class Engine;
}

namespace game {

// Whether any screen holds the player, the game's or another (an advertisement): the die
// takes no tap while one does.
bool ScreensHoldTheDie(const engine::Engine& engine);

// The screen on top when it is the game's; null with none open, or with another screen (an
// advertisement) over the game's.
const GameScreen* TopScreen(const engine::Engine& engine);

// The open screen of `kind`, or null.
const GameScreen* OpenScreen(const engine::Engine& engine, ScreenKind kind);
inline bool IsScreenOpen(const engine::Engine& engine, ScreenKind kind) {
  return OpenScreen(engine, kind) != nullptr;
}

// Calls `visit(screen)` for every open screen of the game, from the bottom to the top.
template <class Visit> void ForEachOpenScreen(const engine::Engine& engine, Visit&& visit);

// ---- implementation ----
namespace detail {
std::span<engine::Modal* const> OpenModals(const engine::Engine& engine);
}

template <class Visit> void ForEachOpenScreen(const engine::Engine& engine, Visit&& visit) {
  for (const engine::Modal* modal : detail::OpenModals(engine)) {
    if (const auto* screen = dynamic_cast<const GameScreen*>(modal))
      visit(*screen);
  }
}

} // namespace game

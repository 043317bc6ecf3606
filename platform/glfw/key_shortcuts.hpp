#pragma once
// What the keyboard does, as taps and clicks a player could make with the mouse:
//   Space  taps the object carrying the Space shortcut (engine::KeyShortcut) where it shows;
//   Enter  presses the default button of the top-most open pop-up (the one whose shortcut is
//          marked pressedByEnter), else its first button;
//   Escape presses the button carrying the Escape shortcut: the top-most pop-up's safe way out
//          or, with no pop-up over it, the way home.
// Each acts only when the thing is shown and not covered by the interface, so a key never
// does what a tap at the same point could not.
#include <optional>

#include "engine/core/math.hpp"

namespace engine {
class Button;
class Engine;
} // namespace engine

namespace platform::glfw {

// The screen point of the collider of the Space shortcut's object, when it shows and nothing
// covers it.
std::optional<engine::vec2> SpaceTapPoint(const engine::Engine& engine);

// The button Enter presses in the top-most open pop-up (the top of the interface's modal stack,
// engine::Modal): its usable default button, else its first usable one, among the objects the
// screen is made of (engine::VisitScreen). Buttons marked engine::KeyAccess::NeverPressed are
// never the one Enter presses.
const engine::Button* FirstPopupButton(const engine::Engine& engine);

// How many pop-ups are open and shown (the modal stack's).
int OpenPopupCount(const engine::Engine& engine);

// The button carrying the Escape shortcut that shows, is usable and is not covered: the top-most
// pop-up's, or with none open the first anywhere (the way home).
const engine::Button* EscapeButton(const engine::Engine& engine);

// Whether a press at the button's centre reaches the button.
bool IsPressable(const engine::Engine& engine, const engine::Button& button);

// Queue a press and release at a screen point (handled in the next frame).
void TapAt(engine::Engine& engine, engine::vec2 screenPoint);

bool TapDie(engine::Engine& engine);
bool PressFirstPopupButton(engine::Engine& engine);
bool PressHome(engine::Engine& engine);
// The Escape key: the key itself for the game, and the press of the Escape shortcut's button.
bool PressEscape(engine::Engine& engine);

} // namespace platform::glfw

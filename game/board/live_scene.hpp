#pragma once
// The parts of the loaded game-play scene, as the components reach them through the
// controller's slot, and null-safe switches for the scene's optional objects. Each getter gives
// null outside a game-play scene (a scene tested on its own, the front end).
#include "engine/core/component.hpp"

namespace game {

class Animations;
class GameController;
class Player;
class Popups;
class RollingDice;
class UiManager;

GameController* LiveController();
UiManager* LiveUi();
Player* LivePlayer();
RollingDice* LiveDice();
Popups* LivePopups();         // the screen manager's pop-ups
Animations* LiveAnimations(); // the screen manager's flights and frost

// The controller and screen manager for code that only runs inside a game-play scene (the
// landing effects and the buttons of their pop-ups, which go with the scene); that scene
// always has both. Reaching one that is missing is a fault in every build type: the game
// stops with a line that names the missing object, instead of going on through a null.
GameController& SceneController();
UiManager& SceneUi();
Popups& ScenePopups();
Animations& SceneAnimations();

// Writes "tavlon: <what> is missing (<why>)" to stderr and stops the game.
[[noreturn]] void MissingSceneObject(const char* what, const char* why);

// Nothing happens for a null object or component.
void SetActive(engine::SceneObject* object, bool value);
void SetActive(engine::Component* component, bool value); // its scene object
void EnableIf(engine::Component* component, bool value);

} // namespace game

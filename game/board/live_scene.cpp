/*
 * Reaches the parts of the running game-play scene by following pointers from
 * GameController::Instance. Nothing is cached: each call walks the chain again, so it sees the
 * scene as it is now. The Live getters pass a null along, while the Scene getters stop the program
 * at the first broken link. Both kinds go through LiveController, so its check for a destroyed
 * controller covers them all.
 */
#include "game/board/live_scene.hpp"

#include <cstdio>
#include <cstdlib>

#include "engine/core/scene_object.hpp"
#include "game/board/game_controller.hpp"
#include "game/ui/animations.hpp"
#include "game/ui/popups.hpp"
#include "game/ui/ui_manager.hpp"

namespace game {

GameController* LiveController() {
  // The slot can still hold a controller that is already destroyed, so a non-null pointer alone is
  // not enough.
  GameController* gc = GameController::Instance.get();
  return gc && !gc->isDestroyed() ? gc : nullptr;
}

UiManager* LiveUi() {
  GameController* gc = LiveController();
  return gc ? gc->uiManager : nullptr;
}

Player* LivePlayer() {
  GameController* gc = LiveController();
  return gc ? gc->player : nullptr;
}

Popups* LivePopups() {
  UiManager* ui = LiveUi();
  return ui ? ui->popups : nullptr;
}

Animations* LiveAnimations() {
  UiManager* ui = LiveUi();
  return ui ? ui->animations : nullptr;
}

RollingDice* LiveDice() {
  GameController* gc = LiveController();
  return gc ? gc->rollingDice : nullptr;
}

void MissingSceneObject(const char* what, const char* why) {
  std::fprintf(stderr, "tavlon: %s is missing (%s)\n", what, why);
  // abort need not flush open streams, so the message is pushed out first.
  std::fflush(stderr);
  std::abort();
}

GameController& SceneController() {
  GameController* gc = LiveController();
  if (!gc)
    MissingSceneObject("the game-play scene's GameController",
                       "a landing effect or its pop-up ran outside a game-play scene");
  // MissingSceneObject never returns, so gc is not null here.
  return *gc;
}

UiManager& SceneUi() {
  UiManager* ui = SceneController().uiManager;
  if (!ui)
    MissingSceneObject("the game-play scene's UiManager",
                       "the scene was built without its screen manager");
  return *ui;
}

Popups& ScenePopups() {
  // A missing controller or screen manager is reported inside SceneUi, so the message names the
  // first missing link.
  Popups* popups = SceneUi().popups;
  if (!popups)
    MissingSceneObject("the game-play scene's Popups",
                       "the scene was built without the screen manager's pop-ups");
  return *popups;
}

Animations& SceneAnimations() {
  Animations* animations = SceneUi().animations;
  if (!animations)
    MissingSceneObject("the game-play scene's Animations",
                       "the scene was built without the screen manager's animations");
  return *animations;
}

void SetActive(engine::SceneObject* object, bool value) {
  if (object)
    object->SetActive(value);
}

// Switches the whole object that owns the component, whereas EnableIf switches just the component.
void SetActive(engine::Component* component, bool value) {
  if (component)
    component->gameObject().SetActive(value);
}

void EnableIf(engine::Component* component, bool value) {
  if (component)
    component->SetEnabled(value);
}

} // namespace game

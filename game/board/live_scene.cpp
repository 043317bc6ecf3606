#include "game/board/live_scene.hpp"

#include <cassert>

#include "engine/core/scene_object.hpp"
#include "game/board/game_controller.hpp"

namespace game {

GameController* LiveController() {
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

RollingDice* LiveDice() {
  GameController* gc = LiveController();
  return gc ? gc->rollingDice : nullptr;
}

GameController& SceneController() {
  GameController* gc = LiveController();
  assert(gc && "a landing effect ran outside a game-play scene");
  return *gc;
}

UiManager& SceneUi() {
  UiManager* ui = SceneController().uiManager;
  assert(ui && "the game-play scene has no screen manager");
  return *ui;
}

void SetActive(engine::SceneObject* object, bool value) {
  if (object)
    object->SetActive(value);
}

void SetActive(engine::Component* component, bool value) {
  if (component)
    component->gameObject().SetActive(value);
}

void EnableIf(engine::Component* component, bool value) {
  if (component)
    component->SetEnabled(value);
}

} // namespace game

// The screen manager's part in the pop-ups: the way out of an empty bar that the notice offers,
// and the common end of a notice's button.
#include "engine/core/scene_object.hpp"
#include "game/board/game_controller.hpp"
#include "game/board/live_scene.hpp"
#include "game/ui/popups.hpp"
#include "game/ui/ui_manager.hpp"

namespace game {

void UiManager::BuyStarsAtTheWall() {
  CloseNotice(false);
  if (popups != nullptr && popups->storePanel != nullptr)
    popups->storePanel->SetActive(true);
}

void UiManager::LeaveAtTheWall() {
  CloseNotice(false);
  OnHomeBtnClick();
}

void UiManager::CloseNotice(bool rearmPointingHint) {
  if (popups != nullptr)
    popups->Close(ScreenKind::Notice);
  if (rearmPointingHint && LiveController())
    LiveController()->EnablePointingCanvas(true, 0.1f);
}

} // namespace game

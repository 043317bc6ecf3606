#include "game/board/store_panel_controller.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/prefs/preference_store.hpp"
#include "game/board/energy_container.hpp"
#include "game/board/game_controller.hpp"
#include "game/board/live_scene.hpp"
#include "game/board/player.hpp"
#include "game/preference_keys.hpp"
#include "game/ui/popups.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/ui/ui_popup.hpp"

namespace game {

thread_local engine::InstanceSlot<StorePanelController> StorePanelController::instance;

void StorePanelController::Awake() {
  if (instance && instance.get() != this) {
    engine().Destroy(*this);
    return;
  }
  instance = this;
  // A store on a root object of its own outlives the scene; one placed inside a scene's
  // interface goes with that scene, and the next scene's store registers afresh.
  if (gameObject().parent() == nullptr)
    engine().DontDestroyOnLoad(gameObject());
}

void StorePanelController::OnDestroy() {}

void StorePanelController::BuyStarPackage(const StarPackage& package) {
  Player* live = LivePlayer();
  if (!live)
    return;
  Player& player = *live;
  if (engine().prefs().GetInt(prefkey::kCoins, 0) < package.price) {
    StartCoroutine(NotEnoughCoins());
    return;
  }
  player.AddStars(package.stars);
  player.DeductCoins(package.price);
  // Bought for an energy pop-up that waits beneath the store: they pay its price.
  if (GameController* gc = LiveController(); gc && gc->energyContainer)
    gc->energyContainer->CountBoughtStars(package.stars);
}

void StorePanelController::PurchaseCoins(int coinsCount) {
  if (Player* player = LivePlayer())
    player->SaveCoins(coinsCount, true);
}

engine::Sequence StorePanelController::NotEnoughCoins() {
  co_await engine::WaitSeconds(0.1);
  Popups* popups = LivePopups();
  if (!popups)
    co_return;
  // A tile's message (or another notice) that opened meanwhile is read first.
  co_await popups->Free(ScreenKind::Notice);
  popups->Open(ScreenKind::Notice,
               {.title = GenericPopTypeEnum::PUNISHMENT,
                .text = "You don't have enough coins",
                .choices = {{ChoiceRole::Safe, [popups] { popups->Close(ScreenKind::Notice); }}}});
}

} // namespace game

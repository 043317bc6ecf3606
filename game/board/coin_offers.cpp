// The five coin offers: coins paid after a number of watched rewarded advertisements.
#include <array>
#include <string>

#include "engine/core/engine.hpp"
#include "game/ads/ad_manager.hpp"
#include "game/ads/events_manager.hpp"
#include "game/board/game_controller.hpp"
#include "game/board/store_panel_controller.hpp"

namespace game {

namespace {
struct Offer {
  bool GameController::*flag;
  int GameController::*counter;
  engine::Button* GameController::*button;
  engine::Text* GameController::*label;
  const char* event;
};

// Offer k (1..5) needs k advertisements and pays 500 x k coins.
constexpr std::array<Offer, 5> kOffers{{
    {&GameController::is500Coins, &GameController::_500Coins_watchedAdCount,
     &GameController::_500WatchAdBtn, &GameController::_500addWatchedCountText,
     "Gameplay:StorePanel:500CoinsRecived"},
    {&GameController::is1000Coins, &GameController::_1000Coins_watchedAdCount,
     &GameController::_1000WatchAdBtn, &GameController::_1000addWatchedCountText,
     "Gameplay:StorePanel:1000CoinsRecived"},
    {&GameController::is1500Coins, &GameController::_1500Coins_watchedAdCount,
     &GameController::_1500WatchAdBtn, &GameController::_1500addWatchedCountText,
     "Gameplay:StorePanel:1500CoinsRecived"},
    {&GameController::is2000Coins, &GameController::_2000Coins_watchedAdCount,
     &GameController::_2000WatchAdBtn, &GameController::_2000addWatchedCountText,
     "Gameplay:StorePanel:2000CoinsRecived"},
    {&GameController::is2500Coins, &GameController::_2500Coins_watchedAdCount,
     &GameController::_2500WatchAdBtn, &GameController::_2500addWatchedCountText,
     "Gameplay:StorePanel:2500CoinsRecived"},
}};
} // namespace

void GameController::RequestCoinOffer(bool& offerFlag) {
  if (engine().network.Current() == engine::NetworkReachability::NotReachable) {
    OnInternetConnectionFailed();
    return;
  }
  isCoinsReceived_Ad = true;
  offerFlag = true;
  if (AdManager::instance)
    AdManager::instance->ShowRewardedAd();
}

void GameController::Purchase_500_Coins() {
  RequestCoinOffer(is500Coins);
}
void GameController::Purchase_1000_Coins() {
  RequestCoinOffer(is1000Coins);
}
void GameController::Purchase_1500_Coins() {
  RequestCoinOffer(is1500Coins);
}
void GameController::Purchase_2000_Coins() {
  RequestCoinOffer(is2000Coins);
}
void GameController::Purchase_2500_Coins() {
  RequestCoinOffer(is2500Coins);
}

void GameController::OnCoinsReceivedCallBack() {
  // Every pending offer counts this one advertisement, in offer order.
  for (size_t i = 0; i < kOffers.size(); ++i) {
    const Offer& o = kOffers[i];
    if (!(this->*o.flag))
      continue;
    this->*o.flag = false;
    OnCoinsReceivedAdCompleted(static_cast<int>(i) + 1);
    SendDesignEvent(o.event);
  }
}

void GameController::DropCoinOffers() {
  for (const Offer& o : kOffers)
    this->*o.flag = false;
}

void GameController::OnCoinsReceivedAdCompleted(int adsCount) {
  if (adsCount < 1 || adsCount > static_cast<int>(kOffers.size()))
    return;
  const Offer& o = kOffers[static_cast<size_t>(adsCount - 1)];
  int& counter = this->*o.counter;
  counter += 1;
  if (engine::Text* label = this->*o.label)
    label->SetText(std::to_string(counter));
  if (counter != adsCount)
    return;
  // The registered store is always the live one, even when this scene brought a duplicate.
  StorePanelController* store =
      StorePanelController::instance ? StorePanelController::instance.get() : storePanelController;
  if (store)
    store->PurchaseCoins(500 * adsCount);
  if (engine::Button* b = this->*o.button)
    b->interactable = false;
}

} // namespace game

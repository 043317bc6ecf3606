// The coin offers of kCoinOffers: coins paid after a number of watched rewarded advertisements.
#include <array>
#include <string>

#include "engine/core/engine.hpp"
#include "game/ads/ad_manager.hpp"
#include "game/ads/events_manager.hpp"
#include "game/board/game_controller.hpp"
#include "game/board/store_offers.hpp"
#include "game/board/store_panel_controller.hpp"

namespace game {

namespace {
// What the controller keeps for each offer, in kCoinOffers order.
struct OfferState {
  bool GameController::*flag;
  int GameController::*counter;
  engine::Button* GameController::*button;
  engine::Text* GameController::*label;
};

constexpr std::array<OfferState, 5> kOfferStates{{
    {&GameController::is500Coins, &GameController::_500Coins_watchedAdCount,
     &GameController::_500WatchAdBtn, &GameController::_500addWatchedCountText},
    {&GameController::is1000Coins, &GameController::_1000Coins_watchedAdCount,
     &GameController::_1000WatchAdBtn, &GameController::_1000addWatchedCountText},
    {&GameController::is1500Coins, &GameController::_1500Coins_watchedAdCount,
     &GameController::_1500WatchAdBtn, &GameController::_1500addWatchedCountText},
    {&GameController::is2000Coins, &GameController::_2000Coins_watchedAdCount,
     &GameController::_2000WatchAdBtn, &GameController::_2000addWatchedCountText},
    {&GameController::is2500Coins, &GameController::_2500Coins_watchedAdCount,
     &GameController::_2500WatchAdBtn, &GameController::_2500addWatchedCountText},
}};
static_assert(kOfferStates.size() == kCoinOffers.size(),
              "every coin offer needs its flag, counter, button and label in GameController");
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

void GameController::PurchaseCoinOffer(size_t offer) {
  RequestCoinOffer(this->*kOfferStates.at(offer).flag);
}
engine::Button*& GameController::CoinOfferButton(size_t offer) {
  return this->*kOfferStates.at(offer).button;
}
engine::Text*& GameController::CoinOfferCountText(size_t offer) {
  return this->*kOfferStates.at(offer).label;
}

void GameController::Purchase_500_Coins() {
  PurchaseCoinOffer(0);
}
void GameController::Purchase_1000_Coins() {
  PurchaseCoinOffer(1);
}
void GameController::Purchase_1500_Coins() {
  PurchaseCoinOffer(2);
}
void GameController::Purchase_2000_Coins() {
  PurchaseCoinOffer(3);
}
void GameController::Purchase_2500_Coins() {
  PurchaseCoinOffer(4);
}

void GameController::OnCoinsReceivedCallBack() {
  // Every pending offer counts this one advertisement, in offer order.
  for (size_t i = 0; i < kOfferStates.size(); ++i) {
    const OfferState& o = kOfferStates[i];
    if (!(this->*o.flag))
      continue;
    this->*o.flag = false;
    OnCoinsReceivedAdCompleted(static_cast<int>(i) + 1);
    SendDesignEvent(engine(), kCoinOffers[i].event);
  }
}

void GameController::DropCoinOffers() {
  for (const OfferState& o : kOfferStates)
    this->*o.flag = false;
}

void GameController::OnCoinsReceivedAdCompleted(int adsCount) {
  if (adsCount < 1 || adsCount > static_cast<int>(kOfferStates.size()))
    return;
  const OfferState& o = kOfferStates[static_cast<size_t>(adsCount - 1)];
  const CoinOffer& offer = kCoinOffers[static_cast<size_t>(adsCount - 1)];
  int& counter = this->*o.counter;
  counter += 1;
  if (engine::Text* label = this->*o.label)
    label->SetText(std::to_string(counter));
  if (counter != offer.adsNeeded)
    return;
  // The registered store is always the live one, even when this scene brought a duplicate.
  StorePanelController* store =
      StorePanelController::instance ? StorePanelController::instance.get() : storePanelController;
  if (store)
    store->PurchaseCoins(offer.coins);
  if (engine::Button* b = this->*o.button)
    b->interactable = false;
}

} // namespace game

// The coin offers of the economy: coins paid after a number of watched rewarded advertisements.
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/engine.hpp"
#include "engine/net/reachability.hpp"
#include "game/ads/ad_manager.hpp"
#include "game/ads/events_manager.hpp"
#include "game/board/game_controller.hpp"
#include "game/board/store_offers.hpp"
#include "game/board/store_panel_controller.hpp"
#include "game/ui/counter_flight.hpp"
#include "game/ui/ui_manager.hpp"

namespace game {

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
  RequestCoinOffer(coinOffers.at(offer).requested);
}

void GameController::OnCoinsReceivedCallBack() {
  // Every pending offer counts this one advertisement, in offer order.
  for (size_t i = 0; i < coinOffers.size(); ++i) {
    if (!coinOffers[i].requested)
      continue;
    coinOffers[i].requested = false;
    OnCoinsReceivedAdCompleted(static_cast<int>(i) + 1);
    SendDesignEvent(engine(), CoinOfferEvent(coinOffers[i].offer));
  }
}

void GameController::DropCoinOffers() {
  for (CoinOfferProgress& o : coinOffers)
    o.requested = false;
}

void GameController::OnCoinsReceivedAdCompleted(int adsCount) {
  if (adsCount < 1 || adsCount > static_cast<int>(coinOffers.size()))
    return;
  CoinOfferProgress& o = coinOffers[static_cast<size_t>(adsCount - 1)];
  const CoinOffer& offer = o.offer;
  o.watchedAdCount += 1;
  if (o.watchedCountText)
    o.watchedCountText->SetText(std::to_string(o.watchedAdCount));
  if (o.watchedAdCount != offer.adsNeeded)
    return;
  // The registered store is always the live one, even when this scene brought a duplicate.
  StorePanelController* store =
      StorePanelController::instance ? StorePanelController::instance.get() : storePanelController;
  // The coins fly from the offer's row into the coin counter.
  if (CounterFlight* coins = uiManager ? CounterOf(uiManager->coinsNum) : nullptr;
      coins && o.watchAdBtn)
    coins->FlyNextFrom(o.watchAdBtn->gameObject());
  if (store)
    store->PurchaseCoins(offer.coins);
  if (o.watchAdBtn)
    o.watchAdBtn->interactable = false;
}

} // namespace game

/*
 * Lets the player earn coins by watching advertisements, with a separate count for each offer.
 * Purchase checks the offer and the network, then requests a rewarded advertisement whose watched
 * callback leads to OnAdWatched. That counts the view, pays the coins when the count reaches the
 * offer's need, and then sends a design event. Purchase counts offers from 0,
 * OnCoinsReceivedAdCompleted from 1.
 */
#include "game/board/coin_offers.hpp"

#include <string>

#include "engine/core/component.hpp"
#include "engine/core/engine.hpp"
#include "engine/log/log.hpp"
#include "engine/net/reachability.hpp"
#include "game/ads/ad_manager.hpp"
#include "game/ads/events_manager.hpp"
#include "game/board/game_controller.hpp"
#include "game/board/live_scene.hpp"
#include "game/board/store_offers.hpp"
#include "game/board/store_panel_controller.hpp"
#include "game/ui/counter_flight.hpp"
#include "game/ui/readouts.hpp"
#include "game/ui/ui_manager.hpp"

namespace game {

void CoinOffers::Purchase(size_t offer) {
  if (offer >= offers.size()) {
    engine().log.Warning("PurchaseCoinOffer: there is no coin offer " + std::to_string(offer + 1) +
                         " (the store has " + std::to_string(offers.size()) + ")");
    return;
  }
  if (engine().network.Current() == engine::NetworkReachability::NotReachable) {
    if (GameController* gc = LiveController())
      gc->OnInternetConnectionFailed();
    return;
  }
  // Watched to its close, the advertisement counts towards this offer and no other.
  ads::RequestRewarded(engine(), "PurchaseCoinOffer",
                       {.watched = [self = engine::Ref<CoinOffers>(this), offer] {
                         // The object may be gone when the advertisement closes, so the callback
                         // holds a Ref and tests it instead of trusting a raw pointer.
                         if (self)
                           self->OnAdWatched(offer);
                       }});
}

void CoinOffers::OnAdWatched(size_t offer) {
  OnCoinsReceivedAdCompleted(static_cast<int>(offer) + 1);
  SendDesignEvent(engine(), CoinOfferEvent(offers[offer].offer));
}

void CoinOffers::OnCoinsReceivedAdCompleted(int adsCount) {
  if (adsCount < 1 || adsCount > static_cast<int>(offers.size()))
    return;
  Progress& o = offers[static_cast<size_t>(adsCount - 1)];
  const CoinOffer& offer = o.offer;
  o.watchedAdCount += 1;
  if (o.watchedCountText)
    o.watchedCountText->SetText(std::to_string(o.watchedAdCount));
  // Equality makes the offer pay once: with 3 needed, views 1 and 2 return here, view 3 pays, and
  // a fourth returns again.
  if (o.watchedAdCount != offer.adsNeeded)
    return;
  // The registered store is always the live one, even when this scene brought a duplicate.
  const GameController* gc = LiveController();
  StorePanelController* store = StorePanelController::instance
                                    ? StorePanelController::instance.get()
                                    : (gc ? gc->storePanelController : nullptr);
  // The coins fly from the offer's row into the coin counter.
  const UiManager* ui = gc ? gc->uiManager : nullptr;
  // Has to come before PurchaseCoins, so that the flight's start is set when the coins arrive.
  if (CounterFlight* coins = ui ? CounterOf(ui->readouts->coinsNum) : nullptr;
      coins && o.watchAdBtn)
    coins->FlyNextFrom(o.watchAdBtn->gameObject());
  if (store)
    store->PurchaseCoins(offer.coins);
  if (o.watchAdBtn)
    o.watchAdBtn->interactable = false;
}

} // namespace game

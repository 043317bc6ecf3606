#pragma once
// The coin offers of the store, a part of the game-play scene's controller: each offer counts
// the rewarded advertisements watched for it and pays its coins once it has counted enough.
//
//   controller.coinOffers->Purchase(2); // the third offer's button: an advertisement for it
#include <cstddef>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/ui/ui_elements.hpp"
#include "game/board/store_offers.hpp"

namespace game {

class CoinOffers : public engine::Component {
public:
  // Where each offer of the economy stands, in its order (the scene gives the offers).
  struct Progress {
    CoinOffer offer{};
    int watchedAdCount = 0;
    engine::Button* watchAdBtn = nullptr;
    engine::Text* watchedCountText = nullptr;
  };
  std::vector<Progress> offers;

  // Asks for a rewarded advertisement that counts towards offer `offer` (from 0) alone.
  void Purchase(size_t offer);
  // The advertisement asked for by offer number `adsCount` (from 1) was watched: the offer
  // counts it, and pays its coins once it has counted enough.
  void OnCoinsReceivedAdCompleted(int adsCount);

private:
  void OnAdWatched(size_t offer);
};

} // namespace game

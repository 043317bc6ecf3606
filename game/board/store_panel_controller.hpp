#pragma once
// The store: turns coins into stars at the prices of the star packages.
#include "engine/core/component.hpp"
#include "game/board/store_offers.hpp"

namespace game {

class StorePanelController : public engine::Component {
public:
  static thread_local engine::InstanceSlot<StorePanelController> instance;

  void Awake() override;
  void OnDestroy() override;

  void BuyStarPackage(const StarPackage& package);
  void PurchaseCoins(int coinsCount);
  [[nodiscard]] engine::Sequence NotEnoughCoins();
};

} // namespace game

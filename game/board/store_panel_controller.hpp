#pragma once
// The store: turns coins into stars at five fixed prices.
#include "engine/core/component.hpp"

namespace game {

class StorePanelController : public engine::Component {
public:
  static engine::InstanceSlot<StorePanelController> instance;

  void Awake() override;
  void OnDestroy() override;

  void Buy_1_Star();
  void Buy_3_Stars();
  void Buy_5_Stars();
  void Buy_10_Stars();
  void Buy_15_Stars();
  void PurchaseCoins(int coinsCount);
  [[nodiscard]] engine::Sequence NotEnoughCoins();

private:
  void Buy(int stars, int price);
};

} // namespace game

#pragma once
// The energy bar: ten cells, one used by every roll unless it was made free.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/ui/ui_elements.hpp"

namespace game {

class EnergyCell : public engine::Component {
public:
  engine::Image* cellImage = nullptr;
  bool ConsumeStatus(bool lit);
};

class EnergyContainer : public engine::Component {
public:
  static constexpr int kCells = 10;

  std::vector<EnergyCell*> energyCells; // scene: bar order, exactly ten
  int currentEnergyCells = 0;
  bool energyFinished = false;
  int energyFinishCounter = 0;
  // Each emptying in a level run costs this many stars more (the scene gives the economy's).
  int starPriceStep = 5;

  void Awake() override; // ResetHealth when the component is created

  void ResetHealth();
  void OnEnergyConsume();
  bool NoEnergyConsume() const;
  void EnergyBarGetsFull();
  void GiveExtraEnergyBar();
  void EnergyHalfDecrease();
  void OnEnergyFinishedPopUp();
  [[nodiscard]] engine::Sequence EnergyFinished(float delay);
  void ShowAdOnEnergyFinish();
  void ProceedToGame();
  void OnEnergyFinishedAdCompleted();

private:
  void PayWithStars();
  int stars = 0; // the star balance saved when the energy-finished sequence started
};

} // namespace game

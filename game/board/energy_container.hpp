#pragma once
// The energy bar: ten cells, one used by every roll unless it was made free.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/ui/ui_elements.hpp"
#include "game/board/store_offers.hpp"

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
  // What the store sells: at an empty bar, whether the coins buy the stars missing.
  std::vector<StarPackage> starPackages;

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

  // The star price of the pop-up of this emptying (the number its label shows).
  int StarPrice() const;
  // The energy-finished pop-up is open and waits for a choice.
  bool IsWaitingForChoice() const;
  // Stars bought in the store while the pop-up waits count towards its price: the store is
  // the way out the pop-up's notice offers.
  void CountBoughtStars(int count);
  // A notice has just opened over the waiting pop-up; `noAd` when no advertisement can be
  // shown now. Where the remembered stars are short of the price as well, neither choice of
  // the pop-up works, and the notice offers the way out: the store when the coins buy the
  // stars missing, and leaving the level.
  void OfferWayOutIfWalled(bool noAd);

private:
  void PayWithStars();
  void ShowPayLook();
  int stars = 0; // the star balance saved when the energy-finished sequence started
};

} // namespace game

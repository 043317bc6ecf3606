/*
 * Keeps the energy count and the lit cells in step, and runs what follows when the count reaches
 * zero. The count is also the index of the first unlit cell, which is how using, adding and
 * halving energy find the cells to switch. At an empty bar a sequence fixes a price and a star
 * balance, then opens a pop-up with two ways on, stars or an advertisement. Both end in
 * ProceedToGame, which refills the bar and closes the pop-up.
 */
#include "game/board/energy_container.hpp"
#include "game/board/live_scene.hpp"

#include <algorithm>
#include <optional>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/log/log.hpp"
#include "engine/net/reachability.hpp"
#include "engine/prefs/preference_store.hpp"
#include "game/ads/ad_manager.hpp"
#include "game/audio/sound_manager.hpp"
#include "game/board/game_controller.hpp"
#include "game/board/player.hpp"
#include "game/board/store_offers.hpp"
#include "game/preference_keys.hpp"
#include "game/ui/affordable_look.hpp"
#include "game/ui/counter_flight.hpp"
#include "game/ui/notice_extras.hpp"
#include "game/ui/popups.hpp"
#include "game/ui/readouts.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/ui/ui_popup.hpp"

namespace game {

namespace {

// The cells a refill gave fly into the bar from where pop-ups rest, where it was taken.
void FlyEnergyIn(int before, int after) {
  // Does nothing without a UI, without a flight set up, or when the count did not grow, so callers
  // need not check for a real gain.
  UiManager* ui = LiveUi();
  if (!ui || !ui->readouts->energyFlight || after <= before)
    return;
  ui->readouts->energyFlight->Show(before);
  if (ui->popups && ui->popups->defaultPos)
    ui->readouts->energyFlight->FlyNextFrom(*ui->popups->defaultPos);
  ui->readouts->energyFlight->Receive(after);
}

} // namespace

// ---- EnergyCell ----

bool EnergyCell::ConsumeStatus(bool lit) {
  // Only the look changes here; the count is kept by the container. The argument comes back
  // unchanged, even with no image.
  if (cellImage)
    cellImage->SetEnabled(lit);
  return lit;
}

// ---- EnergyContainer: the bar ----

void EnergyContainer::Awake() {
  // A wrong number of cells is logged but does not stop play: the count then starts at the number
  // the scene gave.
  if (static_cast<int>(energyCells.size()) != kCells) {
    engine().log.Error("EnergyContainer: the bar needs exactly " + std::to_string(kCells) +
                       " cells, the scene gave " + std::to_string(energyCells.size()));
  }
  ResetHealth();
}

// Also puts time back to normal speed. energyFinishCounter is left alone, so the star price keeps
// rising across refills.
void EnergyContainer::ResetHealth() {
  engine().time.timeScale = 1.0f;
  for (EnergyCell* cell : energyCells) {
    if (cell)
      cell->ConsumeStatus(true);
  }
  energyFinished = false;
  currentEnergyCells = static_cast<int>(energyCells.size());
}

// The count drops first and then names the cell to switch off: from 10 it becomes 9, and cell 9,
// the last, goes dark. From 1 or less it ends at 0 with energyFinished set, so a further call
// cannot take it below zero.
void EnergyContainer::OnEnergyConsume() {
  const auto SetCell = [this](int index, bool filled) {
    if (index >= 0 && index < static_cast<int>(energyCells.size()) && energyCells[index])
      energyCells[static_cast<size_t>(index)]->ConsumeStatus(filled);
  };
  currentEnergyCells -= 1;
  if (currentEnergyCells > 0) {
    SetCell(currentEnergyCells, false);
    return;
  }
  // The last cell: the bar is empty from now on; the piece still walks this roll.
  currentEnergyCells = 0;
  SetCell(0, false);
  energyFinished = true;
}

// The free roll is a flag on the player, which the controller clears after each reading. With no
// player the roll costs a cell.
bool EnergyContainer::NoEnergyConsume() const {
  Player* p = LivePlayer();
  return p != nullptr && p->isNoEnergyConsume;
}

void EnergyContainer::EnergyBarGetsFull() {
  // Taken before the count is overwritten, since the flight needs the old number.
  const int before = currentEnergyCells;
  const int cells = std::min(kCells, static_cast<int>(energyCells.size()));
  for (int i = std::max(currentEnergyCells, 0); i < cells; ++i) {
    if (energyCells[static_cast<size_t>(i)])
      energyCells[static_cast<size_t>(i)]->ConsumeStatus(true);
  }
  currentEnergyCells = kCells;
  FlyEnergyIn(before, currentEnergyCells);
}

void EnergyContainer::GiveExtraEnergyBar() {
  // A full bar stays full: there is no eleventh cell to fill.
  const int cells = std::min(kCells, static_cast<int>(energyCells.size()));
  if (currentEnergyCells < 0 || currentEnergyCells >= cells)
    return;
  // At a count of 7, cell 7 (the eighth) lights and the count becomes 8.
  if (EnergyCell* cell = energyCells[static_cast<size_t>(currentEnergyCells)])
    cell->ConsumeStatus(true);
  currentEnergyCells += 1;
  FlyEnergyIn(currentEnergyCells - 1, currentEnergyCells);
}

// Whole-number halving: 7 becomes 3 and cells 3 to 9 go dark. A count of 1 stays 1, so this never
// empties the bar.
void EnergyContainer::EnergyHalfDecrease() {
  if (currentEnergyCells > 1)
    currentEnergyCells /= 2;
  engine().log.Info(std::to_string(currentEnergyCells) + "Your Energy Reduce");
  for (size_t i = static_cast<size_t>(std::max(currentEnergyCells, 0)); i < energyCells.size();
       ++i) {
    if (energyCells[i])
      energyCells[i]->ConsumeStatus(false);
  }
}

// ---- the energy-finished pop-up ----

void EnergyContainer::OnEnergyFinishedPopUp() {
  PlayPunishmentSound();
  StartCoroutine(EnergyFinished(0.5f));
}

engine::Sequence EnergyContainer::EnergyFinished(float delay) {
  // Raised before the price is shown, because the price is counter times step: with a step of 5,
  // the first emptying costs 5 and the second 10.
  energyFinishCounter += 1;
  if (UiManager* ui = LiveUi(); ui && ui->readouts->starInvestCount)
    ui->readouts->starInvestCount->SetText(std::to_string(energyFinishCounter * starPriceStep));
  // The price is checked against the balance of this moment, not a later one.
  stars = engine().prefs().GetInt(prefkey::kStars, 0);
  co_await engine::WaitSeconds(0.3);

  if (Player* p = LivePlayer())
    p->PlayerFall();
  co_await engine::WaitSeconds(delay);

  // Looked up only now, after the waits, as is the player above; if there are no pop-ups by then,
  // the sequence just ends.
  Popups* popups = LivePopups();
  if (!popups)
    co_return;
  popups->Open(ScreenKind::EnergyFinished,
               {.title = GenericPopTypeEnum::PUNISHMENT,
                .text = "YOUR ENERGY IS FINISHED",
                .choices = {{ChoiceRole::Costly, [this] { PayWithStars(); }},
                            {ChoiceRole::Reward, [this] { ShowAdOnEnergyFinish(); }}}});
  ShowPayLook();
}

int EnergyContainer::StarPrice() const {
  return energyFinishCounter * starPriceStep;
}

// energyFinished is set as soon as the last cell goes, before the pop-up opens, so both conditions
// are needed.
bool EnergyContainer::IsWaitingForChoice() const {
  const Popups* popups = LivePopups();
  return energyFinished && popups && popups->IsOpen(ScreenKind::EnergyFinished);
}

// Pay still presses when the stars are short (the notice says so), but it looks unaffordable.
void EnergyContainer::ShowPayLook() {
  const Popups* popups = LivePopups();
  if (!popups || !popups->twoBtnPopUp || !popups->twoBtnPopUp->btnOne)
    return;
  if (auto* look = popups->twoBtnPopUp->btnOne->gameObject().GetComponent<AffordableLook>())
    look->Show(stars >= StarPrice());
}

void EnergyContainer::CountBoughtStars(int count) {
  if (count <= 0 || !IsWaitingForChoice())
    return;
  // PayWithStars compares the price with this remembered balance, not the saved one, so bought
  // stars must be added here to count. The next emptying reads the saved balance afresh.
  stars += count;
  ShowPayLook();
}

// The notice must already be open when this is called, so callers open it first. Nothing is
// offered while either choice still works.
void EnergyContainer::OfferWayOutIfWalled(bool noAd) {
  Popups* popups = LivePopups();
  if (!noAd || !IsWaitingForChoice() || stars >= StarPrice() || !popups || !popups->noticeExtras ||
      !popups->IsOpen(ScreenKind::Notice))
    return;
  const int coins = engine().prefs().GetInt(prefkey::kCoins, 0);
  // With a price of 10 and 3 stars remembered, the cost asked for is that of 7 stars. No cost at
  // all counts as not affordable.
  const std::optional<int> cost = CoinsForStars(starPackages, StarPrice() - std::max(stars, 0));
  popups->noticeExtras->ShowWayOut(cost.has_value() && coins >= *cost);
}

void EnergyContainer::PayWithStars() {
  const int price = StarPrice();
  if (stars >= price) {
    if (Player* p = LivePlayer())
      p->DeductStars(price);
    ProceedToGame();
    return;
  }
  Popups* popups = LivePopups();
  if (!popups)
    return;
  // The energy-finished pop-up stays open beneath: the advertisement is still a way on.
  popups->Open(ScreenKind::Notice,
               {.title = GenericPopTypeEnum::PUNISHMENT,
                .text = "Not Enough Stars. Please watch Ad to continue",
                .choices = {{ChoiceRole::Safe, [popups] { popups->Close(ScreenKind::Notice); }}}});
  // Being offline, having no advertisement manager or having no advertisement ready each rule out
  // the other choice.
  const bool offline = engine().network.Current() == engine::NetworkReachability::NotReachable;
  OfferWayOutIfWalled(offline || !AdManager::instance || !AdManager::instance->IsRewardedAdReady());
}

void EnergyContainer::ShowAdOnEnergyFinish() {
  GameController* gc = LiveController();
  if (!gc)
    return;
  if (engine().network.Current() == engine::NetworkReachability::NotReachable) {
    // False means no new notice opened, so there is none of its own to add the way out to.
    if (gc->OnInternetConnectionFailed())
      OfferWayOutIfWalled(true);
    return;
  }
  // Watched to its close, the advertisement fills the bar and play goes on.
  ads::RequestRewarded(engine(), "ShowAdOnEnergyFinish",
                       {.watched = WhileAlive(this, &EnergyContainer::ProceedToGame)});
}

void EnergyContainer::ProceedToGame() {
  Player* p = LivePlayer();
  if (p && p->playerAnimation)
    p->playerAnimation->SetBool("IsIdle", true);
  if (LiveController() && LiveController()->energyContainer) {
    EnergyContainer& bar = *LiveController()->energyContainer;
    // Read before ResetHealth overwrites it, so the flight runs from the old count, for example
    // from 0 to 10.
    const int before = bar.currentEnergyCells;
    bar.ResetHealth();
    FlyEnergyIn(before, bar.currentEnergyCells);
  }
  // The bar is already refilled by this point, so a missing UI skips only the closing of the
  // pop-up and the dice pointer.
  UiManager* ui = LiveUi();
  if (!ui)
    return;
  if (ui->popups)
    ui->popups->Close(ScreenKind::EnergyFinished);
  if (ui->readouts->dicePointingCanvas)
    ui->readouts->dicePointingCanvas->SetEnabled(true);
}

void EnergyContainer::OnEnergyFinishedAdCompleted() {
  ProceedToGame();
}

} // namespace game

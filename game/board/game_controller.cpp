#include "game/board/game_controller.hpp"
#include "game/board/live_scene.hpp"

#include <algorithm>
#include <cstdint>
#include <string>
#include <variant>

#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/log/log.hpp"
#include "engine/prefs/preference_store.hpp"
#include "game/ads/ad_manager.hpp"
#include "game/ads/events_manager.hpp"
#include "game/board/energy_container.hpp"
#include "game/board/level.hpp"
#include "game/board/player.hpp"
#include "game/board/tile.hpp"
#include "game/preference_keys.hpp"
#include "game/scenery/virtual_camera_manager.hpp"
#include "game/ui/carried_reward.hpp"
#include "game/ui/counter_flight.hpp"
#include "game/ui/hints.hpp"
#include "game/ui/level_end_screens.hpp"
#include "game/ui/popups.hpp"
#include "game/ui/readouts.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/ui/ui_popup.hpp"

namespace game {

thread_local engine::InstanceSlot<GameController> GameController::Instance;

namespace {
constexpr int kFrameRate = 45;

} // namespace

// ---- creation ----

void GameController::Awake() {
  engine().targetFrameRate = kFrameRate;
  if (Instance && Instance.get() != this && !Instance->isDestroyed()) {
    // The first controller of the scene stays in charge.
    engine().Destroy(gameObject());
    return;
  }
  Instance = this;
}

void GameController::OnDestroy() {
  if (Instance == this)
    Instance.reset();
}

// ---- first frame: level set-up ----

void GameController::Start() {
  // A duplicate goes at the end of its first frame; it must not set the level up meanwhile.
  if (Instance.get() != this)
    return;
  if (uiManager)
    SetActive(uiManager->BackgroundOverlayForDice, true);
  if (levels.empty()) {
    engine().log.Error("GameController: the scene gave no levels, so there is nothing to play");
    return;
  }
  startingLevel = StoredLevelIndex();
  InitLevel();
  SetTiles();
}

int GameController::StoredLevelIndex() {
  engine::PreferenceStore& prefs = engine().prefs();
  const auto it = prefs.Entries().find(prefkey::kStartingLevel);
  if (it == prefs.Entries().end())
    return 0;
  const int last = static_cast<int>(levels.size()) - 1;
  const std::int32_t* stored = std::get_if<std::int32_t>(&it->second);
  if (stored != nullptr && *stored >= 0 && *stored <= last)
    return *stored;
  // A value the menu and progression never write would replay one level for good: it heals to
  // the first level (not a whole number) or the nearest level, and is written back.
  const int healed = stored != nullptr ? std::clamp(*stored, 0, last) : 0;
  engine().log.Warning(
      std::string(prefkey::kStartingLevel) + " " +
      (stored != nullptr ? std::to_string(*stored) : std::string("(not a number)")) +
      " is not a level index (0 to " + std::to_string(last) +
      "): playing and storing level index " + std::to_string(healed));
  prefs.SetInt(prefkey::kStartingLevel, healed);
  return healed;
}

void GameController::InitLevel() {
  engine::PreferenceStore& prefs = engine().prefs();
  if (uiManager) {
    if (uiManager->readouts->starNum)
      uiManager->readouts->starNum->SetText(std::to_string(prefs.GetInt(prefkey::kStars, 0)));
    // Coins the last level paid as this one loaded are shown before they fly in with the
    // display (ShowUi); the saved total already holds them.
    carriedCoins_ = CarriedReward::Take(engine());
    if (uiManager->readouts->coinsNum)
      uiManager->readouts->coinsNum->SetText(
          std::to_string(std::max(0, prefs.GetInt(prefkey::kCoins, 0) - carriedCoins_)));
  }
  currentLevel = levels[static_cast<size_t>(startingLevel)];
  levelnumber = startingLevel + 1;
  if (uiManager && uiManager->readouts->levelTitle)
    uiManager->readouts->levelTitle->SetText(
        LevelTitle(levelnumber, currentLevel ? currentLevel->displayName : ""));

  // The piece cameras hand over to the environment camera, so the board and the die stay in
  // view: at once for a close-up opening, a second in for the piece opening (StartVirtualCamera).
  const auto island = static_cast<size_t>(startingLevel);
  if (cameraSettings)
    cameraSettings->horizontalFoV = Plan().horizontalFoV;
  if (island < diceLands.size())
    SetActive(diceLands[island], true);
  if (Plan().cameraOpening == CameraOpening::CloseUp && cameraManager)
    cameraManager->LevelTwoCameras();

  LogLevelStarted(levelnumber);
  if (currentLevel)
    currentLevel->gameObject().SetActive(true);
  StartCoroutine(StartVirtualCamera());
  StartCoroutine(ShowUi());
}

const LevelPlan& GameController::Plan() const {
  static const LevelPlan kNoLevel;
  return currentLevel ? currentLevel->plan : kNoLevel;
}

void GameController::SetTiles() {
  if (!currentLevel || !player)
    return;
  const std::vector<Tile*>& t = currentLevel->tiles;
  const size_t n = t.size();
  const bool hasNull = std::find(t.begin(), t.end(), nullptr) != t.end();
  if (n < 2 || hasNull) {
    engine().log.Error(
        "Level '" + currentLevel->gameObject().name() +
        "' cannot be set up: its path needs at least two tiles and no empty entry (" +
        std::to_string(n) + " entries)");
    return;
  }
  player->currentTile = t[0];
  player->gameObject().SetWorldPosition(t[0]->gameObject().WorldPosition());
  for (size_t i = 0; i < n; ++i) {
    t[i]->nextNode = t[(i + 1) % n];
    t[i]->prevNode = t[(i + n - 1) % n];
  }
}

engine::Sequence GameController::StartVirtualCamera() {
  co_await engine::WaitSeconds(1.0);
  if (Plan().cameraOpening == CameraOpening::Piece && cameraManager)
    cameraManager->LevelOneCameras();
}

engine::Sequence GameController::ShowUi() {
  constexpr double kObjectiveAt = 3.5;
  // The coins the last level paid fly into their counter on the display before the objective
  // pop-up dims it: the display comes in early enough for them to land first.
  CounterFlight* coins = uiManager ? CounterOf(uiManager->readouts->coinsNum) : nullptr;
  const int total = engine().prefs().GetInt(prefkey::kCoins, 0);
  constexpr double kLandedMargin = 0.2;
  const double flight = coins && carriedCoins_ > 0
                            ? coins->SecondsToLand(total - carriedCoins_, total) + kLandedMargin
                            : 0.0;
  co_await engine::WaitSeconds(kObjectiveAt - flight);
  if (flight > 0.0) {
    // The objective's backdrop comes with its pop-up: the counter shows undimmed meanwhile.
    SetActive(uiManager->objectiveBg, false);
    SetActive(uiCanvas, true);
    if (uiManager->popups->defaultPos)
      coins->FlyNextFrom(*uiManager->popups->defaultPos);
    coins->Receive(total);
    co_await engine::WaitSeconds(flight);
  }
  SetActive(dicePlatform, true);
  SetActive(uiCanvas, true);
  if (!uiManager)
    co_return;
  SetActive(uiManager->BackgroundOverlayForDice, false);
  // A notice the early display opened (a hint or an offer tried meanwhile) is read first.
  Popups* popups = uiManager->popups;
  if (!popups)
    co_return;
  co_await popups->Free(ScreenKind::Notice);
  SetActive(uiManager->objectiveBg, true);
  popups->Open(ScreenKind::Notice,
               {.title = GenericPopTypeEnum::Objective,
                .text = "Roll the dice for Player Movement",
                .choices = {{ChoiceRole::Safe, [this] { OnObjectiveClosed(); }}}});
}

void GameController::OnObjectiveClosed() {
  UiManager* ui = uiManager;
  if (!ui)
    return;
  if (ui->popups)
    ui->popups->Close(ScreenKind::Notice);
  SetActive(ui->objectiveBg, false);
  isGameStarted = true;
  SetActive(levelOneBg, true);
  EnableIf(ui->readouts->dicePointingCanvas, true);
  if (Plan().Teaches(TutorialStep::SpotlightDie))
    StartCoroutine(SetOverlayActive(0.0f, true, false));
  switch (Plan().hints) {
  case HintRule::None:
    SetActive(ui->hints->hintBtnWithAd, false);
    SetActive(ui->hints->HintButton, false);
    break;
  case HintRule::Introduction:
    // The hint introduction decides what HintButton shows.
    ui->hints->Level2HintUI(true, false);
    SetActive(ui->hints->hintBtnWithAd, false);
    break;
  case HintRule::Paid:
    SetActive(ui->hints->hintBtnWithAd, true);
    SetActive(ui->hints->HintButton, false);
    break;
  }
}

// ---- services ----

void GameController::SetOverlay(float delay, bool one, bool two) {
  StartCoroutine(SetOverlayActive(delay, one, two));
}

engine::Sequence GameController::SetOverlayActive(float delay, bool active, bool notActive) {
  co_await engine::WaitSeconds(delay);
  if (!uiManager)
    co_return;
  SetActive(uiManager->backgroundOverlay, active);
  SetActive(uiManager->overlay, active);
  SetActive(uiManager->header, notActive);
  SetActive(uiManager->footer, notActive);
  SetActive(uiManager->hints->hintBtnWithAd, false);
}

void GameController::EnablePointingCanvas(bool enable, float time) {
  StartCoroutine(PointingCanvas(enable, time));
}

engine::Sequence GameController::PointingCanvas(bool enable, float time) {
  co_await engine::WaitSeconds(time);
  if (uiManager)
    EnableIf(uiManager->readouts->dicePointingCanvas, enable);
}

void GameController::ClosekeyFoundPopUp() {
  if (player)
    player->keyFound = false;
  if (uiManager) {
    SetActive(uiManager->popups->keyFoundPopUp, false);
    SetActive(uiManager->keyNotFound, false);
    SetActive(uiManager->keyFound, true);
  }
  SetActive(dicePlatform, true);
}

bool GameController::OnInternetConnectionFailed(const std::function<void()>& then) {
  UiManager* ui = uiManager;
  // One notice at a time: an open one-button pop-up, whatever it shows, swallows the call,
  // and the game goes on as the notice's button would have made it.
  Popups* popups = ui ? ui->popups : nullptr;
  if (!popups || !popups->oneBtnPopUp || popups->IsOpen(ScreenKind::Notice)) {
    if (then)
      then();
    return false;
  }
  SendDesignEvent(engine(), "Gameplay:No_Internt_Popup");
  engine().log.Info("No internet connection");
  popups->Open(ScreenKind::Notice, {.title = GenericPopTypeEnum::Objective,
                                    .text = "OOPS! INTERNET CONNECTION IS REQUIRED",
                                    .choices = {{ChoiceRole::Safe, [ui, popups, then] {
                                                   popups->Close(ScreenKind::Notice);
                                                   SetActive(ui->objectiveBg, false);
                                                   if (then)
                                                     then();
                                                 }}}});
  return true;
}

void GameController::OnAdNotAvailable(std::function<void()> then) {
  engine().log.Info(std::string(kNoVideoMessage));
  UiManager* ui = uiManager;
  // An open one-button pop-up (a tile's, another notice) is not replaced: the player reads
  // that one, and the game goes on as the notice's button would have made it.
  Popups* popups = ui ? ui->popups : nullptr;
  if (!popups || !popups->oneBtnPopUp || popups->IsOpen(ScreenKind::Notice)) {
    if (then)
      then();
    return;
  }
  popups->Open(ScreenKind::Notice,
               {.title = GenericPopTypeEnum::Objective,
                .text = kNoVideoMessage,
                .choices = {{ChoiceRole::Safe, [popups, then = std::move(then)] {
                               popups->Close(ScreenKind::Notice);
                               if (then)
                                 then();
                             }}}});
  // Over an empty bar with too few stars, no choice of its pop-up is left: the notice says
  // what still is.
  if (energyContainer)
    energyContainer->OfferWayOutIfWalled(true);
}

// ---- the dice's reading ----

void GameController::OnPlayerMove(const std::string& dicenumber) {
  isDiceThrow = false;
  if (uiManager)
    uiManager->readouts->DiceNumberUiUpdate(true, dicenumber);
  if (energyContainer && !energyContainer->NoEnergyConsume())
    energyContainer->OnEnergyConsume();
  if (player)
    player->isNoEnergyConsume = false;
}

// ---- hints ----

void GameController::RevealHintAd() {
  ads::RequestRewarded(engine(), "RevealHintAd",
                       {.watched = WhileAlive(this, &GameController::CloseHintPopup)});
}

void GameController::CloseHintPopup() {
  if (!uiManager)
    return;
  if (uiManager->popups)
    uiManager->popups->Close(ScreenKind::Hint);
}

} // namespace game

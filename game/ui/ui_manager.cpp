// The screen manager's first frame, settings and home.
#include "game/ui/ui_manager.hpp"

#include <utility>

#include "engine/core/engine.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/log/log.hpp"
#include "engine/prefs/preference_store.hpp"
#include "engine/tween/tweens.hpp"
#include "game/board/game_controller.hpp"
#include "game/board/live_scene.hpp"
#include "game/board/player.hpp"
#include "game/preference_keys.hpp"
#include "game/ui/popups.hpp"
#include "game/ui/ui_text.hpp"
#include "game/ui/wire_button.hpp"

namespace game {

namespace {

constexpr std::string_view kHomeQuestion = "Are you sure you want to leave the game?";
constexpr std::string_view kNotEnoughCoins = "You do not have enough coins";
constexpr int kRedoPrice = 5;

} // namespace

// ---- first frame and every frame ----

void UiManager::Start() {
  // Fills in the arguments that are the same for each button, so the calls below give just the
  // button, its field's name and its action.
  const auto wire = [this](engine::Button* button, std::string_view field, Callback action) {
    WireButton(*this, "UiManager", button, field, std::move(action));
  };
  // The re-roll check and the store act through their scene bindings only.
  wire(DiceReRollCheck, "DiceReRollCheck", [] {});
  wire(settingBtn, "settingBtn", [this] { OnSettingBtnClick(); });
  wire(settingCloseBtn, "settingCloseBtn", [this] { OnSettingCloseBtn(); });
  wire(home, "home", [this] { OnHomeBtnClick(); });
  wire(store, "store", [] {});
}

// ---- settings and home ----

void UiManager::OnSettingBtnClick() {
  // Shows the object directly, because Popups::Open takes only kinds with a message and would log
  // a warning for the settings.
  if (popups != nullptr && popups->SettingScreen != nullptr)
    popups->SettingScreen->SetActive(true);
}

void UiManager::OnSettingCloseBtn() {
  // Close reaches the same SettingScreen object through ScreenOf.
  if (popups != nullptr)
    popups->Close(ScreenKind::Settings);
}

void UiManager::OnHomeBtnClick() {
  engine().log.Info("Home");
  // Physics, tweens and timed waits stand still; interface clicks still arrive.
  engine().time.timeScale = 0.0f;
  if (popups == nullptr)
    return;
  // The question holds the game at time scale 0, so both answers have to set it back to 1;
  // otherwise the next scene, or the resumed level, would stand still.
  popups->Open(ScreenKind::LeaveQuestion, {.text = kHomeQuestion,
                                           .choices = {{ChoiceRole::Costly,
                                                        [this] {
                                                          // Leaving does not close the question, as its scene
                                                          // is being replaced.
                                                          engine().scenes.LoadScene("splash");
                                                          engine().time.timeScale = 1.0f;
                                                        }},
                                                       {ChoiceRole::Safe, [this] {
                                                          engine().time.timeScale = 1.0f;
                                                          popups->Close(ScreenKind::LeaveQuestion);
                                                        }}}});
}

// ---- coins ----

void UiManager::InvestCoinsForDiceRedo() {
  // A missing controller and a missing player both end in the same null check, before the balance
  // is read.
  Player* player = LiveController() ? LiveController()->player : nullptr;
  if (player == nullptr) {
    engine().log.Warning("InvestCoinsForDiceRedo: no game controller with a player to charge");
    return;
  }
  // The stored balance is compared before charging, so DeductCoins is called only when the price
  // is covered: 5 coins pass, 4 bring up the notice, and an absent entry counts as 0.
  if (engine().prefs().GetInt(prefkey::kCoins, 0) >= kRedoPrice) {
    player->DeductCoins(kRedoPrice);
    return;
  }
  // A press does not close the pop-up by itself, so the action has to do it through CloseNotice.
  // The one Safe choice is meant for the notice's single button.
  if (popups != nullptr)
    popups->Open(ScreenKind::Notice,
                 {.title = GenericPopTypeEnum::PUNISHMENT,
                  .text = kNotEnoughCoins,
                  .choices = {{ChoiceRole::Safe, [this] { CloseNotice(true); }}}});
}

} // namespace game

// Rewards, clues, the key and the exit door without the key.
#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

#include "engine/core/engine.hpp"
#include "engine/core/math.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/scheduler.hpp"
#include "engine/core/sequence.hpp"
#include "engine/tween/tweens.hpp"
#include "game/ads/events_manager.hpp"
#include "game/audio/sound_manager.hpp"
#include "game/board/energy_container.hpp"
#include "game/board/game_controller.hpp"
#include "game/board/live_scene.hpp"
#include "game/board/player.hpp"
#include "game/board/tile.hpp"
#include "game/ui/animations.hpp"
#include "game/ui/hints.hpp"
#include "game/ui/notice_extras.hpp"
#include "game/ui/popups.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/ui/ui_popup.hpp"

namespace game {

namespace {

// The suffix brings its own "Reward:" part, so gems on level 5 give
// "Gameplay:Level_Number5Reward:GEMS".
void SendRewardEvent(const engine::Engine& engine, std::string_view suffix) {
  SendDesignEvent(engine, "Gameplay:Level_Number" + std::to_string(SceneController().levelnumber) +
                              std::string(suffix));
}

// A clue that leads to the key, not to the exit door: it names the key and no door.
bool ClueIsAboutTheKey(std::string_view clue) {
  const auto mentions = [clue](std::string_view word) {
    const auto at =
        std::search(clue.begin(), clue.end(), word.begin(), word.end(), [](char a, char b) {
          return std::tolower(static_cast<unsigned char>(a)) ==
                 std::tolower(static_cast<unsigned char>(b));
        });
    return at != clue.end();
  };
  return mentions("key") && !mentions("door") && !mentions("exit");
}

// The common end of the notice's button.
void CloseOneButtonPopUp(bool rearmPointingHint) {
  SceneUi().CloseNotice(rearmPointingHint);
}

// Each tile's sequence first waits while the notice shows (no video, no internet: Free), so the
// notice is read and the tile's message is not lost under it or over it.
void OpenOneButtonPopUp(GenericPopTypeEnum title, std::string_view info, Callback onButton) {
  ScenePopups().Open(
      ScreenKind::Notice,
      {.title = title, .text = info, .choices = {{ChoiceRole::Safe, std::move(onButton)}}});
}
} // namespace

// ---- reward tile ----

engine::Sequence Player::RewardTile() {
  const Hold pending = LandingPending();
  PlayRewardSound();
  switch (currentTile->rewardType) {
  case RewardType::GEMS:
    co_await engine::WaitSeconds(0.5);
    SendRewardEvent(engine(), "Reward:GEMS");
    SceneAnimations().AnimateStar(3);
    break;
  case RewardType::LOCKPIN:
    SendRewardEvent(engine(), "Reward:LOCKPIN");
    co_await ScenePopups().Free(ScreenKind::Notice);
    OpenOneButtonPopUp(GenericPopTypeEnum::REWARD, "You Get LockPin", [this] {
      hasLockPin = true;
      CloseOneButtonPopUp(false);
    });
    break;
  case RewardType::EXTRA_ENERGY_BAR:
    co_await engine::WaitSeconds(1.0);
    SendRewardEvent(engine(), "Reward:EXTRA_ENERGY_BAR");
    co_await ScenePopups().Free(ScreenKind::Notice);
    OpenOneButtonPopUp(GenericPopTypeEnum::REWARD, "You got an extra energy bar", [] {
      SceneController().energyContainer->GiveExtraEnergyBar();
      CloseOneButtonPopUp(true);
    });
    break;
  case RewardType::ENERGY_GETS_FULL:
    co_await engine::WaitSeconds(1.0);
    SendRewardEvent(engine(), "Reward:ENERGY_GETS_FULL");
    co_await ScenePopups().Free(ScreenKind::Notice);
    OpenOneButtonPopUp(GenericPopTypeEnum::REWARD, "The energy gets full", [] {
      SceneController().energyContainer->EnergyBarGetsFull();
      CloseOneButtonPopUp(true);
    });
    break;
  case RewardType::NO_ENERGY_CONSUME:
    // The next move is free from the landing on, whether or not the button is pressed.
    isNoEnergyConsume = true;
    co_await engine::WaitSeconds(1.0);
    co_await ScenePopups().Free(ScreenKind::Notice);
    OpenOneButtonPopUp(GenericPopTypeEnum::REWARD, "No energy will consume for a next dice roll",
                       [] { CloseOneButtonPopUp(true); });
    break;
  case RewardType::NONE:
  case RewardType::KEYS:
  case RewardType::LOCKS:
  case RewardType::MAGINSTICK:
  default:
    break;
  }
}

void Player::OnRewardTile() {
  StartCoroutine(RewardTile());
}

// ---- clue tile ----

engine::Sequence Player::OpenCluePopUp(float delay) {
  const Hold pending = LandingPending();
  PlayClueSound();
  co_await engine::WaitSeconds(delay);
  co_await ScenePopups().Free(ScreenKind::Notice);
  OpenOneButtonPopUp(GenericPopTypeEnum::CLUE, currentTile->clueText,
                     [] { CloseOneButtonPopUp(true); });
  // The clue's words stay as the level wrote them; a line under them says they are stale.
  if (hasExitKey && ClueIsAboutTheKey(currentTile->clueText)) {
    if (NoticeExtras* extras = ScenePopups().noticeExtras)
      extras->ShowNote(kKeyAlreadyHeld);
  }
}

void Player::OnClueTile() {
  // Set at the landing, a second or more before the clue can be read.
  isClueFound = true;
  StartCoroutine(OpenCluePopUp(1.0f));
}

// ---- key tile ----

void Player::OnKeyTile() {
  hasExitKey = true;
  keyFound = true;
  engine().sequences.Invoke(
      this, [this] { EnableHintButtonWithAd(); }, 3.2);
  UiManager& ui = SceneUi();
  SetActive(ui.hints->KeyHintOf(SceneController().levelnumber), false);
  PlayRewardSound();
  Animations& animations = SceneAnimations();
  animations.StartCoroutine(animations.KeyAnimation());
}

void Player::EnableHintButtonWithAd() {
  SceneUi().hints->ArmHintButton();
}

// ---- exit door without the key ----

engine::Sequence Player::ExitDoorTile(float delay) {
  const Hold pending = LandingPending();
  co_await engine::WaitSeconds(delay);
  PlayClueSound();
  Tile* door = currentTile;
  co_await ScenePopups().Free(ScreenKind::Notice);
  OpenOneButtonPopUp(GenericPopTypeEnum::CLUE, "Find the Exit Key", [door] {
    // The door takes effect again on the next landing.
    door->isOccupied = false;
    CloseOneButtonPopUp(true);
  });
}

void Player::OnExitDoorTile() {
  StartCoroutine(ExitDoorTile(1.0f));
}

// ---- objective and key-found panel ----

engine::Sequence Player::ChangeObjective() {
  UiManager& ui = SceneUi();
  SetActive(ui.exitKeyObjective, false);
  co_await engine::WaitSeconds(0);
  // The old objective is hidden before the wait and the new one shown after it, so the two are not
  // switched in the same step. The slide is started first and the object made active right after.
  if (ui.exitDoorObjective) {
    engine().tweens.LocalMoveY(*ui.exitDoorObjective, 2.0f, 0.3f);
    ui.exitDoorObjective->SetActive(true);
  }
}

void Player::ExitKeyFound() {
  UiManager& ui = SceneUi();
  Popups& popups = ScenePopups();
  if (popups.keyFoundPopUp && currentTile)
    popups.AnimatePopUp(*popups.keyFoundPopUp, currentTile->gameObject());
  SetActive(popups.keyFoundPopUp, true);
  SetActive(SceneController().dicePlatform, false);
  if (ui.keyFound)
    engine().tweens.Scale(*ui.keyFound, engine::vec3(2, 2, 0), 3.0f);
  StartCoroutine(ScaleDownKeyAnimation());
}

engine::Sequence Player::ScaleDownKeyAnimation() {
  co_await engine::WaitSeconds(1.0);
  // Looked up after the wait, not before it, so no reference is carried across the pause.
  UiManager& ui = SceneUi();
  if (ui.keyFound)
    engine().tweens.Scale(*ui.keyFound, engine::vec3(1, 1, 0), 2.0f);
}

} // namespace game

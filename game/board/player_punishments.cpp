// Penalties: moving back, halving energy, the freeze, the one-minute lock, back to the start,
// game over, restart, and skipping a penalty by a rewarded advertisement.
#include <algorithm>
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/sequence.hpp"
#include "engine/log/log.hpp"
#include "engine/net/reachability.hpp"
#include "game/ads/ad_manager.hpp"
#include "game/ads/events_manager.hpp"
#include "game/ads/firebase_manager.hpp"
#include "game/audio/sound_manager.hpp"
#include "game/board/energy_container.hpp"
#include "game/board/game_controller.hpp"
#include "game/board/level.hpp"
#include "game/board/live_scene.hpp"
#include "game/board/player.hpp"
#include "game/board/tile.hpp"
#include "game/scenery/camera_shake.hpp"
#include "game/ui/animations.hpp"
#include "game/ui/level_end_screens.hpp"
#include "game/ui/motion_settings.hpp"
#include "game/ui/popups.hpp"
#include "game/ui/readouts.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/ui/ui_popup.hpp"
#include "game/ui/ui_text.hpp"

namespace game {

namespace {
int LevelNumber() {
  return SceneController().levelnumber;
}

// Null when no events manager is up, so each caller tests the pointer before it reports.
EventsManager* Events() {
  return EventsManager::Instance.get();
}
// Sent for the penalties that offer an advertisement, each time before their pop-up opens. The
// one-button notices send neither this event nor the one of Proceeded.
void PopUpAppeared() {
  if (auto* e = Events())
    e->PunishmentPopUp_DesignEvent(LevelNumber());
}
void Proceeded() {
  if (auto* e = Events())
    e->PunishmentPopUp_ProceedButton_DesignEvent(LevelNumber());
}

void SendPenaltyEvent(const engine::Engine& engine, PunishmentType type) {
  SendDesignEvent(engine, "Gameplay:Level_Number" + std::to_string(LevelNumber()) +
                              "Punishment:" + std::string(ToString(type)));
}

// Each tile's sequence first waits while the notice shows (no video, no internet: Free), so the
// notice is read and the tile's message is not lost under it or over it.
void OpenOneButton(std::string_view info, Callback onButton) {
  ScenePopups().Open(ScreenKind::Notice, {.title = GenericPopTypeEnum::PUNISHMENT,
                                          .text = info,
                                          .choices = {{ChoiceRole::Safe, std::move(onButton)}}});
}

// A penalty the player takes, or skips by watching an advertisement.
void OpenTwoButton(std::string_view info, Callback accept, Callback advertisement) {
  // A penalty's effect sits in accept alone, so closing the pop-up without running accept is what
  // skips the penalty.
  ScenePopups().Open(ScreenKind::Penalty,
                     {.title = GenericPopTypeEnum::PUNISHMENT,
                      .text = info,
                      .choices = {{ChoiceRole::Costly, std::move(accept)},
                                  {ChoiceRole::Reward, std::move(advertisement)}}});
}

// The ground a piece falls into, as the game-over screen says it.
std::string_view GroundWord(TextureType ground) {
  switch (ground) {
  case TextureType::LAVA:
    return "lava";
  case TextureType::ROCK:
    return "rocks";
  case TextureType::WATER:
    return "water";
  case TextureType::MUD:
    return "mud";
  case TextureType::GRASS:
    return "grass";
  case TextureType::NONE:
    return "";
  }
  // Reached by a value that none of the cases names.
  return "";
}

void CloseOneButton() {
  ScenePopups().Close(ScreenKind::Notice);
}

void CloseTwoButton() {
  ScenePopups().Close(ScreenKind::Penalty);
}

void SetActive(engine::SceneObject* o, bool v) {
  if (o)
    o->SetActive(v);
}

// What the player sees of a lock: the timer block counts the remaining time down once a
// second, and the frost over the die (the die's freezing tile) refuses taps meanwhile.
// `showFrost` is false for the freeze, whose frost the penalty and the ice already show.
engine::Sequence ShowLockCountdown(UiManager* ui, float seconds, bool showFrost) {
  // Readouts without a timer block give null, which SetActive ignores. The ui pointer must not be
  // null and must outlive the countdown, since it is used again after each wait.
  engine::SceneObject* block =
      ui->readouts->timerBlock ? &ui->readouts->timerBlock->gameObject() : nullptr;
  SetActive(block, true);
  engine::SceneObject* frost = ui->animations ? ui->animations->freezingEffect : nullptr;
  if (showFrost)
    SetActive(frost, true);
  // Each value is shown before its wait, so 15 seconds read 15, 14 and so on down to 1 over 15
  // waits. A fraction lengthens the run: 2.5 would show 2.5, 1.5 and 0.5 and last three seconds.
  for (float left = seconds; left > 0.0f; left -= 1.0f) {
    ui->readouts->LockTime(true, left);
    co_await engine::WaitSeconds(1.0);
  }
  ui->readouts->LockTime(false, 0);
  SetActive(block, false);
  if (showFrost)
    SetActive(frost, false);
}
} // namespace

// The second button of every two-button penalty pop-up.
void Player::OnAdButtonOfPenalty() {
  // Neither branch closes the penalty pop-up here. It goes only when the advertisement has been
  // watched, in ClosePunishmentPopup, so until then the penalty stays unsettled.
  if (engine().network.Current() != engine::NetworkReachability::NotReachable) {
    WatchAdToSkip();
  } else {
    SceneController().OnInternetConnectionFailed();
  }
}

engine::Sequence Player::PunishmentTile(float delay) {
  // A local of the coroutine lives until the sequence ends, across all its waits. While a landing
  // is pending the die refuses taps, so no new roll can start before the tile has acted.
  const Hold pending = LandingPending();
  PlayPunishmentSound();
  const PunishmentType type = currentTile->punishmentType;
  const auto raw = static_cast<int32_t>(type);
  // The type is data of the tile, so it is checked before the switch. GAME_RESTART has to stay the
  // highest value: a type numbered above it would be rejected here until the bound is moved.
  if (raw < 0 || raw > static_cast<int32_t>(PunishmentType::GAME_RESTART)) {
    engine().log.Error("PunishmentTile: punishment type " + std::to_string(raw) + " of tile '" +
                       currentTile->gameObject().name() +
                       "' is out of range; the landing does nothing");
    co_return;
  }
  // An unset type stops after the sound but before the shake, the particles and the analytics
  // event, which belong to real penalties.
  if (type == PunishmentType::NONE)
    co_return;
  FeelPenalty();
  PunishmentEffects();
  SendPenaltyEvent(engine(), type);

  switch (type) {
  case PunishmentType::MOVE_2_BACKWARDS:
    co_await engine::WaitSeconds(delay);
    co_await ScenePopups().Free(ScreenKind::Notice);
    // Runs on the button press, not as part of the sequence, which ends once the notice is open.
    // The second argument of EnablePointingCanvas grows with the distance, half a unit per tile:
    // 1.0 for 2 tiles, 1.5 for 3 and 2.0 for 4. Keep the two in step.
    OpenOneButton("Rolls down to 2 tiles", [this] {
      MovePlayer(2, MovementType::BACKWARDS);
      CloseOneButton();
      SceneController().EnablePointingCanvas(true, 1.0f);
    });
    break;
  case PunishmentType::MOVE_4_BACKWARDS:
    co_await engine::WaitSeconds(delay);
    co_await ScenePopups().Free(ScreenKind::Notice);
    OpenOneButton("Rolls down to 4 tiles", [this] {
      MovePlayer(4, MovementType::BACKWARDS);
      CloseOneButton();
      SceneController().EnablePointingCanvas(true, 2.0f);
    });
    break;
  case PunishmentType::MOVE_3_BACKWARDS:
    co_await engine::WaitSeconds(delay);
    co_await ScenePopups().Free(ScreenKind::Notice);
    OpenOneButton("Move back to 3 tiles", [this] {
      MovePlayer(3, MovementType::BACKWARDS);
      CloseOneButton();
      SceneController().EnablePointingCanvas(true, 1.5f);
    });
    break;
  case PunishmentType::ENERGY_GET_HALF:
    EnergyHalf();
    break;
  case PunishmentType::LOCK_15_SEC:
    PopUpAppeared();
    co_await engine::WaitSeconds(delay);
    // The freeze begins in the first callback, so its 15 seconds count from the press and not from
    // the landing. Until then nothing is locked, and the second callback can still avoid it.
    OpenTwoButton(
        "GAME IS STUCK FOR 15 SECONDS",
        [this] {
          UiManager& ui = SceneUi();
          if (engine::SceneObject* frost = SceneAnimations().freezingEffect)
            frost->SetActive(true);
          if (ui.IceExploder)
            ui.IceExploder->SetActive(true);
          Proceeded();
          StartCoroutine(Movement());
          // Runs side by side with Movement, and neither waits for the other. The countdown only
          // shows the time; Movement holds and releases the lock. Both lengths are 15 seconds and
          // must change together.
          StartCoroutine(ShowLockCountdown(&ui, 15.0f, false));
          CloseTwoButton();
          SceneController().EnablePointingCanvas(true, 15.2f);
        },
        [this] { OnAdButtonOfPenalty(); });
    break;
  // This lock comes as a plain notice: there is no advertisement to skip it. LockMovement does the
  // locking while the countdown beside it shows the time and the frost, so both are given the same
  // 60 seconds.
  case PunishmentType::LOCK_ONE_MINUTE:
    co_await engine::WaitSeconds(delay);
    co_await ScenePopups().Free(ScreenKind::Notice);
    OpenOneButton("The game will resume after 1 min", [this] {
      StartCoroutine(LockMovement(60.0f, LockKind::Penalty));
      StartCoroutine(ShowLockCountdown(&SceneUi(), 60.0f, true));
      CloseOneButton();
    });
    break;
  case PunishmentType::MOVE_TO_START:
    MoveToStart();
    break;
  case PunishmentType::LOST_ALL_REWARD:
    break;
  case PunishmentType::GAME_OVER:
    OnGameOver();
    break;
  case PunishmentType::GAME_RESTART:
    OnGameRestart();
    break;
  case PunishmentType::NONE:
    break;
  }
}

void Player::OnPunishmentTile() {
  // The delay reaches only the cases that wait on it in PunishmentTile. Half energy, back to the
  // start, game over and restart start sequences of their own with fixed waits.
  StartCoroutine(PunishmentTile(1.0f));
}

// The particles follow the ground of the tile, not the kind of penalty. A tile without a ground,
// or an effect that is not assigned, plays nothing.
void Player::PunishmentEffects() {
  engine::ParticleEffect* effect = nullptr;
  switch (currentTile->textureType) {
  case TextureType::LAVA:
    effect = LavaEffect;
    break;
  case TextureType::ROCK:
    effect = RockEffect;
    break;
  case TextureType::WATER:
    effect = WaterEffect;
    break;
  case TextureType::MUD:
    effect = MudEffect;
    break;
  case TextureType::GRASS:
    effect = GrassEffect;
    break;
  case TextureType::NONE:
    break;
  }
  if (effect)
    effect->Play();
}

// ---- back to the start ----

int Player::IndexOfCurrentTile() const {
  // The index doubles as the distance to the start: from index 7 the piece has 7 tiles to go back.
  // A tile missing from the list gives 0, the same as the starting tile.
  const auto& tiles = SceneController().currentLevel->tiles;
  for (size_t i = 0; i < tiles.size(); ++i) {
    if (tiles[i] == currentTile)
      return static_cast<int>(i);
  }
  return 0;
}

void Player::MoveToStart() {
  StartCoroutine(RestartLevel());
}

// Despite its name it loads no scene: the piece walks back over the tiles and the level keeps
// running.
engine::Sequence Player::RestartLevel() {
  const Hold pending = LandingPending();
  co_await engine::WaitSeconds(1.0);
  static constexpr const char* kText = "You have to move back to the starting tile";
  // The step that teaches this penalty offers one button only, so the player has to go through the
  // walk back once instead of skipping it.
  if (SceneController().Plan().Teaches(TutorialStep::MoveToStartWithoutAd)) {
    co_await ScenePopups().Free(ScreenKind::Notice);
    OpenOneButton(kText, [this] {
      // The tile the piece stands on when the button is pressed decides the distance.
      MovePlayer(IndexOfCurrentTile(), MovementType::BACKWARDS);
      CloseOneButton();
      SceneController().EnablePointingCanvas(true, 0.1f);
    });
    // Without this return the two-button pop-up would open as well and the penalty would be
    // offered twice.
    co_return;
  }
  PopUpAppeared();
  OpenTwoButton(
      kText,
      [this] {
        Proceeded();
        MovePlayer(IndexOfCurrentTile(), MovementType::BACKWARDS);
        CloseTwoButton();
        SceneController().EnablePointingCanvas(true, 0.1f);
      },
      [this] { OnAdButtonOfPenalty(); });
}

void Player::FeelPenalty() {
  if (CameraShake* shake = CameraShake::OfMainCamera(engine()))
    shake->Shake();
  Buzz(engine(), kPenaltyBuzzSeconds);
}

// Fills the game-over screen with the level, the tile and the ground. GameOver calls it right
// after opening the pop-up; if the end screens or the tile are absent, the pop-up stays as it was
// opened.
void Player::DressGameOver() {
  GameController& gc = SceneController();
  LevelEndScreens* ends = ScenePopups().levelEnd;
  if (ends == nullptr || currentTile == nullptr)
    return;
  // Tiles are counted from 1 for the player, so the tile at index 11 is shown as 12. Zero stands
  // for no level being loaded.
  int tileNumber = 0;
  if (gc.currentLevel != nullptr) {
    const std::vector<Tile*>& tiles = gc.currentLevel->tiles;
    tileNumber =
        static_cast<int>(std::find(tiles.begin(), tiles.end(), currentTile) - tiles.begin()) + 1;
  }
  ends->ShowGameOver(gc.levelnumber, gc.currentLevel ? gc.currentLevel->displayName : "",
                     tileNumber, GroundWord(currentTile->textureType));
}

// ---- energy half ----

void Player::EnergyHalf() {
  StartCoroutine(MakeHalfEnergy());
}

engine::Sequence Player::MakeHalfEnergy() {
  const Hold pending = LandingPending();
  PopUpAppeared();
  co_await engine::WaitSeconds(1.0);
  OpenTwoButton(
      "The energy will get half",
      [] {
        Proceeded();
        // The energy is halved on the press, not on the landing, so a skipped penalty leaves the
        // bar as it was.
        SceneController().energyContainer->EnergyHalfDecrease();
        CloseTwoButton();
      },
      [this] { OnAdButtonOfPenalty(); });
}

// ---- game over and restart ----

void Player::OnGameOver() {
  StartCoroutine(GameOver());
}

// The failure is reported and the piece falls before the player has chosen anything. An
// advertisement watched afterwards closes the pop-up but takes none of these reports back.
engine::Sequence Player::GameOver() {
  const Hold pending = LandingPending();
  co_await engine::WaitSeconds(0.3);
  // Read once after the wait, so that the reports below carry the same level.
  const int level = LevelNumber();
  if (auto* e = Events())
    e->LogDesignEvent(level);
  if (auto* e = Events()) {
    e->LogProgressionEvent(services::ProgressionStatus::Fail, "Tavlon", "Episode1",
                           "Level" + std::to_string(level), 0);
  }
  if (auto* f = FirebaseManager::Instance.get())
    f->FirebaseLevelFailedCall(level);
  PopUpAppeared();
  PlayerFall();
  // Leaves the fall half a second on screen before the pop-up covers it.
  co_await engine::WaitSeconds(0.5);
  OpenTwoButton(
      "The game is over",
      [this] {
        Proceeded();
        engine().scenes.LoadScene("MainMenu");
      },
      [this] { OnAdButtonOfPenalty(); });
  DressGameOver();
}

void Player::OnGameRestart() {
  StartCoroutine(GameRestart());
}

engine::Sequence Player::GameRestart() {
  const Hold pending = LandingPending();
  PopUpAppeared();
  co_await engine::WaitSeconds(1.0);
  OpenTwoButton(
      "The game will restart",
      [this] {
        Proceeded();
        // Loading the scene that is already active starts the same level afresh. The pop-up is not
        // closed by hand, because the load replaces the scene it belongs to.
        engine().scenes.LoadScene(engine().scenes.activeBuildIndex());
      },
      [this] { OnAdButtonOfPenalty(); });
}

// ---- the 15-second freeze ----

engine::Sequence Player::Movement() {
  // Keeps the penalty lock counted for as long as this sequence lives, independent of the
  // LockMovement routine, which is started separately and cancelled at the end.
  const Hold frozen(penaltyLocks_);
  SceneAnimations().EnableFreezingEffectImage(true);
  LockTheMovement();
  // The same length as the LockMovement routine started just above. This sequence ends the freeze
  // through StopLockMovement, so if one number changes the other must follow.
  co_await engine::WaitSeconds(15.0);
  StopLockMovement();
  SceneAnimations().EnableFreezingEffectImage(false);
}

void Player::LockTheMovement() {
  // The handle is kept so that StopLockMovement can cancel exactly this routine.
  lockMovementRoutine = StartCoroutine(LockMovement(15.0f));
}

// Undoes the visible lock by hand: the flag, the timer readout and the text.
// RollingDice::ContinueAfterLockMovement clears the same three but also sets isDiceThrow, which
// would let the face be read and move the piece; that part is left out here.
void Player::StopLockMovement() {
  GameController& gc = SceneController();
  gc.hasLocked = false;
  SceneUi().readouts->LockTime(false, 0);
  if (gc.textReference)
    gc.textReference->SetActive(false);
  // Stopped before its own end step, so the freeze never releases a face for reading.
  if (lockMovementRoutine)
    StopCoroutine(lockMovementRoutine);
}

// ---- skipping by advertisement ----

void Player::WatchAdToSkip() {
  // The press is reported whether or not an advertisement follows. The request gets a callback for
  // a watched advertisement only, and it is tied to this player because it comes back much later.
  if (auto* e = Events())
    e->PunishmentPopUp_WatchAdButton_DesignEvent(LevelNumber());
  // Watched to its close, the advertisement skips the penalty.
  ads::RequestRewarded(engine(), "WatchAdToSkip",
                       {.watched = WhileAlive(this, &Player::ClosePunishmentPopup)});
}

// Goes straight to the request, without the network test that OnAdButtonOfPenalty makes first.
void Player::SkipOnPunishment() {
  WatchAdToSkip();
}

// Ends a skipped penalty. Nothing has to be undone, since the accept callback never ran: the
// pop-up closes, the piece is set to idle again and the pointing hint comes back.
void Player::ClosePunishmentPopup() {
  if (auto* e = Events())
    e->PunishmentPopUp_AdWatched_DesignEvent(LevelNumber());
  CloseTwoButton();
  if (playerAnimation)
    playerAnimation->SetBool("IsIdle", true);
  SceneController().EnablePointingCanvas(true, 0.1f);
}

} // namespace game

#include "game/board/player.hpp"
#include "game/board/live_scene.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/log/log.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "game/ads/events_manager.hpp"
#include "game/board/energy_container.hpp"
#include "game/board/game_controller.hpp"
#include "game/board/piece_hop.hpp"
#include "game/board/rolling_dice.hpp"
#include "game/board/tile.hpp"
#include "game/board/tile_kinds.hpp"
#include "game/board/walk_reach.hpp"
#include "game/ui/readouts.hpp"
#include "game/ui/ui_manager.hpp"

namespace game {

namespace {
// The destination counts as unchanged below this squared distance, so the agent searches a
// path only when the target really moved.
constexpr float kSameDestination = 1e-10f;

// Seconds a walk stays open after its landing. doMove remains true and a queued walk keeps waiting
// for that long.
constexpr float kCluePause = 1.0f;
constexpr float kKeyPause = 4.5f;
constexpr float kStarPause = 2.5f;
constexpr float kPlainPause = 0.5f;

// "4" for 4, "1.5" for 1.5: how a lock's length reads in the log.
std::string SecondsText(float seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(seconds));
  return text;
}
} // namespace

Player::Player() = default;

// ---- enable, disable, destination refresh ----

void Player::OnEnable() {
  // The screen manager may come later in the scene than the piece: find it either way.
  UiManager* ui = LiveUi();
  if (!ui)
    ui = engine().FindObjectOfType<UiManager>();
  if (ui)
    ui->isDiceReRollCheckEnable = true;
  isDiceRedo = true;
  ai = gameObject().GetComponent<engine::PathAgent>();
  if (ai)
    beforeSearchToken_ = ai->AddBeforeSearch([this] { RefreshDestination(); });
}

void Player::OnDisable() {
  // The callback captures `this`, so it must not outlive the enabled piece. Zeroing the token
  // makes a repeated disable harmless.
  if (ai && beforeSearchToken_ != 0) {
    ai->RemoveBeforeSearch(beforeSearchToken_);
    beforeSearchToken_ = 0;
  }
}

void Player::Update() {
  RefreshDestination();
}

// Runs every frame and again just before the agent searches, so a search never uses an outdated
// target position.
void Player::RefreshDestination() {
  if (!target || !ai)
    return;
  const engine::vec3 want = target->WorldPosition();
  const engine::vec3 d = ai->destination() - want;
  // Squared lengths are compared, so 1e-10 means a move of 0.00001 units. An agent without a
  // destination gets one regardless.
  if (!ai->hasDestination() || glm::dot(d, d) >= kSameDestination)
    ai->SetDestination(want);
}

// ---- walks ----

void Player::MovePlayer(int steps, MovementType movementType) {
  if (playerAnimation)
    playerAnimation->SetBool("IsMove", true);
  doMove = true;
  ++walksStarted_[movementType == MovementType::BACKWARDS ? 1 : 0];
  if (RollingDice* dice = LiveDice()) {
    dice->diceAICount = 0;
    dice->countForDiceRoll = 0;
  }
  if (GameController* gc = LiveController())
    gc->OnPlayerMove(std::to_string(steps));
  if (movementType == MovementType::BACKWARDS)
    StartCoroutine(MoveBackward(std::abs(steps)));
  else
    StartCoroutine(MoveForward(steps));
}

engine::Sequence Player::Walk(int num, MovementType direction) {
  // One walk at a time: a penalty's walk pressed while the last walk still pauses follows it.
  ++queuedWalks_;
  while (walks_ > 0)
    co_await engine::NextFrame();
  --queuedWalks_;
  // Walk raises this count but does not lower it. The caller does so in EndWalk after its pause,
  // which is what keeps the next walk from starting during that pause.
  ++walks_;
  const bool back = direction == MovementType::BACKWARDS;
  const float reach = back ? kBackwardReach : kForwardReach;
  // The path's end cuts a walk short: a 6 with four tiles ahead walks four. A count of 0 moves
  // nothing, yet the caller still dispatches a landing.
  for (int i = 0; i < num && currentTile; ++i) {
    Tile* next = back ? currentTile->prevNode : currentTile->nextNode;
    if (!next)
      break;
    // Moves on before the piece arrives, so during a step currentTile is the tile being walked to.
    currentTile = next;
    target = &currentTile->gameObject();
    do {
      // Waits at least one frame per tile, which lets Update hand the new target to the agent
      // before the distance is judged.
      co_await engine::NextFrame();
    } while (glm::distance(gameObject().WorldPosition(), target->WorldPosition()) > reach);
  }
}

engine::Sequence Player::MoveForward(int num) {
  co_await engine::Child(Walk(num, MovementType::FORWARD));
  OnReachedTargetEvent();
  // Chosen only now: the dispatch above may just have set the clue or key flag.
  co_await engine::WaitSeconds(PauseAfterForwardWalk());
  EndWalk();
}

void Player::EndWalk() {
  --walks_;
  // A walk already waiting keeps doMove true, so it does not drop for a moment between two walks.
  if (queuedWalks_ == 0)
    doMove = false;
}

// Takes the first raised flag in the order clue, key, star and lowers only that one; the pause is
// never a sum.
float Player::PauseAfterForwardWalk() {
  if (isClueFound) {
    isClueFound = false;
    return kCluePause;
  }
  if (keyFound) {
    keyFound = false;
    return kKeyPause;
  }
  if (isStarFound) {
    isStarFound = false;
    return kStarPause;
  }
  return kPlainPause;
}

engine::Sequence Player::MoveBackward(int num) {
  co_await engine::Child(Walk(num, MovementType::BACKWARDS));
  OnReachedTargetEvent();
  // A backward walk chains its pauses: each flag is looked at after the wait before it.
  if (isClueFound) {
    isClueFound = false;
    co_await engine::WaitSeconds(kCluePause);
  }
  if (keyFound) {
    keyFound = false;
    co_await engine::WaitSeconds(kKeyPause);
  }
  if (isStarFound) {
    isStarFound = false;
    co_await engine::WaitSeconds(kStarPause);
  } else {
    co_await engine::WaitSeconds(kPlainPause);
  }
  EndWalk();
}

// ---- landing ----

void Player::OnReachedTargetEvent() {
  if (auto* hop = gameObject().GetComponent<PieceHop>(); hop && currentTile)
    hop->Landed(currentTile->gameObject());
  if (!OnReachedTargetCommonValidation())
    return;
  switch (currentTile->tileType) {
  case TileType::KEY:
    OnKeyTile();
    break;
  case TileType::CLUE:
    isClueFound = true;
    StartCoroutine(OpenCluePopUp(1.0f));
    break;
  case TileType::REWARD:
    StartCoroutine(RewardTile());
    break;
  case TileType::PUNISHMENT:
    StartCoroutine(PunishmentTile(1.0f));
    break;
  case TileType::EXITDOOR:
    StartCoroutine(ExitDoorTile(1.0f));
    break;
  case TileType::None:
  case TileType::START_TILE:
    break;
  }
}

bool Player::OnReachedTargetCommonValidation() {
  if (playerAnimation)
    playerAnimation->SetBool("IsMove", false);
  GameController* gc = LiveController();
  if (UiManager* ui = LiveUi())
    ui->readouts->DiceNumberUiUpdate(false, "");
  if (gc && !gc->Plan().Teaches(TutorialStep::NoPointerAfterWalk))
    gc->EnablePointingCanvas(true, 0.3f);
  if (OnEnergyFinished())
    return false;
  if (!currentTile || currentTile->isOccupied)
    return false;
  currentTile->isOccupied = true;
  SetLockTileTexture();
  return true;
}

bool Player::OnEnergyFinished() {
  GameController* gc = LiveController();
  if (!gc)
    return false;
  EnergyContainer* energy = gc->energyContainer;
  if (energy && energy->energyFinished) {
    // The landing gives way to the energy-finished pop-up, even on the exit door.
    LogLevelFailed(gc->levelnumber);
    energy->OnEnergyFinishedPopUp();
    return true;
  }
  if (currentTile && currentTile->tileType == TileType::EXITDOOR && hasExitKey) {
    gc->StartCoroutine(gc->LevelComplete(0.2f));
    return true;
  }
  return false;
}

void Player::SetLockTileTexture() {
  if (!currentTile)
    return;
  const TileKind kind = KindOf(currentTile->tileType);
  if (!kind.showsUsedMarker)
    return;
  engine::SceneObject* overlay = currentTile->unlockTiles;
  if (!overlay)
    return;
  overlay->SetActive(true);
  if (kind.usedMaterial < 0)
    return; // a key tile keeps its material
  const auto material = static_cast<size_t>(kind.usedMaterial);
  engine::SceneObject* marker = overlay->GetChild(0);
  engine::MeshRenderer* renderer = marker ? marker->GetComponent<engine::MeshRenderer>() : nullptr;
  if (renderer && material < lockTilesMaterials.size() && lockTilesMaterials[material])
    renderer->SetMaterial(lockTilesMaterials[material]);
}

void Player::PlayerFall() {
  if (!playerAnimation)
    return;
  playerAnimation->SetTrigger("IsFall");
  playerAnimation->SetBool("IsIdle", false);
}

// ---- re-roll window and movement lock ----

void Player::DiceReRoll() {
  if (GameController* gc = LiveController())
    gc->EnablePointingCanvas(true, 0.3f);
  diceRollRoutine = StartCoroutine(LockMovement(kReRollWindowSeconds));
}

void Player::StopDiceReRoll() {
  if (UiManager* ui = LiveUi())
    ui->readouts->LockTime(false, 0.0f);
  if (GameController* gc = LiveController())
    SetActive(gc->textReference, false);
  if (diceRollRoutine)
    StopCoroutine(diceRollRoutine);
}

engine::Sequence Player::LockMovement(float LockTime, LockKind kind) {
  std::optional<Hold> penalty;
  if (kind == LockKind::Penalty)
    penalty.emplace(penaltyLocks_);
  engine().log.Info("Movement locked for " + SecondsText(LockTime) + " seconds");
  if (GameController* gc = LiveController()) {
    SetActive(gc->textReference, false);
    gc->hasLocked = true;
  }
  float remaining = LockTime;
  while (remaining > lockTime) {
    co_await engine::WaitSeconds(1.0);
    remaining -= 1.0f;
  }
  co_await engine::WaitSeconds(1.0);

  // The end step: the face the dice rests on may be read now.
  GameController* gc = LiveController();
  UiManager* ui = LiveUi();
  if (ui && ui->DiceReRollCheck)
    ui->DiceReRollCheck->gameObject().SetActive(false);
  isDiceRedo = true;
  RollingDice* dice = LiveDice();
  if (gc) {
    gc->hasLocked = false;
    // Only a roll that landed and waits is read: a lock that ends with no roll under it (a
    // penalty's) must not read the face the die has rested on since the last walk.
    if (dice && dice->TakeHeldRoll())
      gc->isDiceThrow = true;
  }
  if (ui && ui->readouts->dicePointingCanvas)
    ui->readouts->dicePointingCanvas->SetEnabled(false);
  if (dice)
    dice->diceAICount = 0;
  if (ui)
    ui->readouts->LockTime(false, 0.0f);
  if (gc)
    SetActive(gc->textReference, false);
  co_await engine::NextFrame();
}

} // namespace game

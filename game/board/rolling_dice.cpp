/*
 * Takes a roll from the tap to the moment its face moves the piece. Taps on the die and on the
 * button meet in TapProcedure, which refuses them with a reason or starts one of three sequences
 * chosen by the level's plan. These share the raise, the spin, the settling and the drop. The
 * controller's isDiceThrow is the gate at the end: while it is set, the check zone passes the face
 * to the player. Taught rolls set it during the throw, whereas a free roll waits for
 * ContinueAfterLockMovement, which leaves room for a re-roll.
 */
#include "game/board/rolling_dice.hpp"
#include "game/board/die_faces.hpp"
#include "game/board/live_scene.hpp"

#include <array>
#include <cmath>
#include <string>
#include <utility>

#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/input/input.hpp"
#include "engine/log/log.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/tween/tweens.hpp"
#include "game/ads/events_manager.hpp"
#include "game/board/die_squash.hpp"
#include "game/board/energy_container.hpp"
#include "game/board/game_controller.hpp"
#include "game/board/player.hpp"
#include "game/ui/die_guide.hpp"
#include "game/ui/modal_stack.hpp"
#include "game/ui/motion_settings.hpp"
#include "game/ui/readouts.hpp"
#include "game/ui/ui_manager.hpp"

namespace game {

namespace {
constexpr float kRaisedHeight = 4.0f;
constexpr float kRestingHeight = 0.01f;
constexpr double kRaiseSeconds = 0.3;
constexpr float kSpinTurnSeconds = 0.08f;
constexpr int kSpinTurns = 15;       // 1.2 s in all
constexpr double kSpinSeconds = 1.2; // kSpinTurns turns of kSpinTurnSeconds
constexpr float kDropSeconds = 0.3f;
constexpr float kSoundDelay = 0.3f;
constexpr int kRollsPerTurn = 2; // free rolls: the roll and one re-roll before a move
constexpr size_t kOrientations = 6;

// Why a tap does not roll, for the checker and in the player's words.
struct Refusal {
  const char* why;
  // Null means that the player is told nothing: RefuseTap then leaves the guide alone.
  const char* words;
};
constexpr Refusal kNoLevel{"no level is being played", nullptr};
constexpr Refusal kNotStarted{"play has not started", "Close the message first"};
constexpr Refusal kWon{"the level is won", "The level is won"};
constexpr Refusal kRolling{"a roll is under way", "The die is rolling"};
constexpr Refusal kToBeRead{"a landed roll waits to be read", "Wait for the walk"};
constexpr Refusal kWalking{"the piece is walking", "Wait for the walk"};
constexpr Refusal kTileActs{"the tile the piece stopped on is about to act", "Wait for the tile"};
constexpr Refusal kLocked{"a penalty holds play", "Wait for the timer"};
constexpr Refusal kNoEnergy{"the energy bar is empty", "No energy left"};
constexpr Refusal kScreen{"a pop-up or screen is open", "Close the message first"};
constexpr const char* kFrozen = "Frozen: wait for the timer";
constexpr const char* kAMoment = "Wait a moment";

// Gives the first reason that applies, or null when the turn allows a roll, so the order decides
// what the player reads. Rolling must come before the unread face, because a taught roll sets
// isDiceThrow while it is still in the air.
const Refusal* TurnRefusalOf(const RollingDice& dice) {
  GameController* gc = LiveController();
  UiManager* ui = LiveUi();
  if (!gc || !ui || !gc->player)
    return &kNoLevel;
  const Player& player = *gc->player;
  if (!gc->isGameStarted)
    return &kNotStarted;
  if (gc->isGameWin)
    return &kWon;
  if (dice.isRolling)
    return &kRolling;
  if (gc->isDiceThrow)
    return &kToBeRead;
  if (player.doMove || player.isWalking())
    return &kWalking;
  if (player.isLandingPending())
    return &kTileActs;
  if (player.isPenaltyLocked())
    return &kLocked;
  if (gc->energyContainer && gc->energyContainer->energyFinished)
    return &kNoEnergy;
  if (ScreensHoldTheDie(dice.engine()))
    return &kScreen;
  return nullptr;
}

// A scripted resting orientation; a die without it keeps the rotation it has (Start reports it).
engine::vec3 Scripted(const std::vector<engine::vec3>& pos, size_t k, engine::vec3 current) {
  return k < pos.size() ? pos[k] : current;
}
} // namespace

RollingDice::RollingDice() {
  // StartRoll invokes the sound by this name, so the two strings must stay the same.
  RegisterInvokable("PlayDiceSound", [this] { PlayDiceSound(); });
}

void RollingDice::OnEnable() {
  // Only the count that the analytics event carries starts over here; the position in the scripted
  // rolls and the rolls of the turn are kept.
  diceCount_ = 0;
}

void RollingDice::Start() {
  rb_ = gameObject().GetComponent<engine::RigidBody>();
  // Reported once but not fatal: random rolls use the orientations there are, and a scripted one
  // that is missing keeps the current rotation.
  if (pos.size() < kOrientations) {
    engine().log.Error("RollingDice '" + gameObject().name() +
                       "' needs six resting orientations in pos, it has " +
                       std::to_string(pos.size()));
  }
}

// ---- taps ----

void RollingDice::OnPointerDown() {
  TapProcedure(TapSource::Dice);
}

void RollingDice::DiceRedoo() {
  // A button of the interface rolls: the pointer is over the interface by definition.
  TapProcedure(TapSource::Interface);
}

void RollingDice::TapProcedure(TapSource source) {
  GameController* gc = LiveController();
  UiManager* ui = LiveUi();
  if (!gc || !ui || !gc->player)
    return;
  Player& player = *gc->player;

  const bool frozen = freezingTile && freezingTile->activeInHierarchy();
  const bool held = ScreensHoldTheDie(engine());
  // These refusals come before the cooldown is started, so tapping during a freeze or under a
  // pop-up does not prolong anything. The frost is named first, even when a screen is open too.
  if (held || !canRoll || frozen) {
    RefuseTap(frozen      ? kFrozen
              : held      ? kScreen.words
              : isRolling ? kRolling.words
                          : nullptr); // a second tap of a double tap: the first speaks
    return;
  }
  // Every tap that got this far starts the cooldown, also when a check below refuses it.
  StartCoroutine(CanDiceRoll());
  if (source == TapSource::Dice && engine().input.IsPointerOverUi())
    return; // the interface took the tap
  // A roll under way refuses taps until it has landed.
  if (const Refusal* refusal = TurnRefusalOf(*this)) {
    RefuseTap(refusal->words);
    return;
  }
  if (!player.isDiceRedo) {
    RefuseTap(kAMoment);
    return;
  }

  // Covers the board before the roll begins. Drop takes the cover away, so a path that does not
  // reach Drop must do it itself.
  SetActive(ui->BackgroundOverlayForDice, true);
  ++count_;
  ++countForDiceRoll;
  switch (gc->Plan().rollStyle) {
  case RollStyle::Taught:
    StartRoll();
    rollSequences.push_back(StartCoroutine(DiceRotationForTutorial()));
    break;
  case RollStyle::RerollLesson:
    StartRoll();
    StartCoroutine(DiceRotationForLevel3());
    break;
  case RollStyle::Free:
    // The count was raised above: the first tap of a turn makes it 1, the re-roll 2, and a third
    // tap makes 3 and is refused. ContinueAfterLockMovement sets it back to 0.
    if (countForDiceRoll > kRollsPerTurn) {
      // No roll is under way to take the cover away again, so it goes now.
      SetActive(ui->BackgroundOverlayForDice, false);
      RefuseTap(kToBeRead.words);
      return;
    }
    StartRoll();
    StartCoroutine(DicePositionSet());
    break;
  }
  // StartRoll has already counted this roll, so numbering starts at 1: the third roll of level 4
  // is sent as Gameplay:Level_Number4:Dice_Roll_Count_3. Refused taps return earlier and are not
  // sent.
  SendDesignEvent(engine(), "Gameplay:Level_Number" + std::to_string(gc->levelnumber) +
                                ":Dice_Roll_Count_" + std::to_string(diceCount_));
}

// Speaks for the state of the turn only. The cooldown, the frost and isDiceRedo are not covered;
// TapWouldRoll adds them.
const char* RollingDice::TurnRefusal() const {
  const Refusal* refusal = TurnRefusalOf(*this);
  return refusal ? refusal->why : nullptr;
}

// Repeats the tests of TapProcedure without counting, shaking or starting the cooldown. A
// condition added to one belongs in the other too.
bool RollingDice::TapWouldRoll() const {
  const GameController* gc = LiveController();
  const UiManager* ui = LiveUi();
  if (!gc || !ui || !gc->player || ScreensHoldTheDie(engine()) || !canRoll ||
      (freezingTile && freezingTile->activeInHierarchy()))
    return false;
  if (TurnRefusalOf(*this) != nullptr || !gc->player->isDiceRedo)
    return false;
  // Asked before the tap is counted, hence less-than: with two rolls per turn, counts 0 and 1
  // pass, matching 1 and 2 after the increment in TapProcedure.
  return gc->Plan().rollStyle != RollStyle::Free || countForDiceRoll < kRollsPerTurn;
}

bool RollingDice::TakeHeldRoll() {
  // Reading clears the mark, so one held roll is handed out once and a second call gets false.
  return std::exchange(holdsRoll_, false);
}

void RollingDice::RefuseTap(const char* words) {
  ++refusedTaps_;
  if (UiManager* ui = LiveUi(); ui && ui->readouts->dieGuide && words)
    ui->readouts->dieGuide->SayWhy(words);
  // A second shake on top of the first would take the displaced position for the resting one and
  // leave the die off its place. During a roll the die moves already.
  if (!isRolling && !shaking_)
    StartCoroutine(Shake());
  // The roll's own sound is not cut off by a refusal.
  if (audioSource && refusedSound &&
      !(audioSource->isPlaying() && audioSource->clip == diceSound)) {
    audioSource->clip = refusedSound;
    audioSource->Play();
  }
}

engine::Sequence RollingDice::Shake() {
  // A few quick swings sideways that die away, back to where the die rests.
  constexpr double kShakeSeconds = 0.3;
  constexpr float kShakeWidth = 0.15f;
  constexpr float kSwingsPerSecond = 20.0f;
  shaking_ = true;
  const float restX = gameObject().localPosition.x;
  const double start = engine().time.time;
  // A roll that starts meanwhile ends the shake early. At t = 0.1125 the sine is at its peak and
  // the fade is 0.625, which puts the die about 0.094 beside its rest.
  for (double t = 0.0; t < kShakeSeconds && !isRolling; t = engine().time.time - start) {
    const float fade = 1.0f - static_cast<float>(t / kShakeSeconds);
    gameObject().localPosition.x =
        restX +
        kShakeWidth * fade * std::sin(static_cast<float>(t) * kSwingsPerSecond * 6.2831853f);
    co_await engine::NextFrame();
  }
  // Set outright instead of trusting the last swing, so the die is back in place however the loop
  // ended.
  gameObject().localPosition.x = restX;
  shaking_ = false;
}

// Shared by the three roll styles. From here until Drop further taps are refused, and a face held
// from the previous landing is given up, since this roll replaces it.
void RollingDice::StartRoll() {
  ++diceCount_;
  isRolling = true;
  holdsRoll_ = false;
  Invoke("PlayDiceSound", kSoundDelay);
  Buzz(engine(), kRollBuzzSeconds);
}

void RollingDice::PlayDiceSound() {
  if (!audioSource)
    return;
  audioSource->clip = diceSound;
  audioSource->Play();
}

// Guards against double taps for one second. The raise and the spin last 1.5 seconds together, so
// for the remainder isRolling does the refusing.
engine::Sequence RollingDice::CanDiceRoll() {
  canRoll = false;
  co_await engine::WaitSeconds(1.0);
  canRoll = true;
}

// ---- the roll animations ----

void RollingDice::Raise() {
  // Physics must not pull at the die while the tweens carry it.
  if (rb_)
    rb_->isKinematic = true;
  // The squash of the previous landing may still be running and would work against the raise.
  if (auto* squash = gameObject().GetComponent<DieSquash>())
    squash->Cancel();
  engine().tweens.LocalMoveY(gameObject(), kRaisedHeight, static_cast<float>(kRaiseSeconds));
}

void RollingDice::Spin() {
  if (UiManager* ui = LiveUi())
    EnableIf(ui->readouts->dicePointingCanvas, false);
  // The angles are for show only. Each turn goes on from where the last one ended, and the face
  // that counts is set afterwards by SettleOn.
  engine::Random& random = engine().random;
  const float a = static_cast<float>(random.Range(-360, 360));
  const float b = static_cast<float>(random.Range(-360, 360));
  const float c = static_cast<float>(random.Range(-360, 360));
  engine()
      .tweens.Rotate(gameObject(), {a, b, c}, kSpinTurnSeconds, engine::RotateMode::Fast)
      .SetLoops(kSpinTurns, engine::LoopType::Incremental);
}

void RollingDice::SettleOn(engine::vec3 euler) {
  // The spin ends where the die is put to rest, whatever is left of it.
  engine().tweens.KillTarget(gameObject());
  gameObject().SetLocalEulerAngles(euler);
}

bool RollingDice::SettleOnScripted(std::span<const size_t> rolls) {
  // The roll count starts at 1, so the first roll takes entry 0. With three scripted rolls the
  // fourth falls back to a random face and returns false, which tells the caller that the script
  // is over.
  if (count_ < 1 || static_cast<size_t>(count_) > rolls.size()) {
    SettleOnRandom();
    return false;
  }
  SettleOn(Scripted(pos, rolls[static_cast<size_t>(count_) - 1], gameObject().localEulerAngles()));
  return true;
}

std::span<const size_t> RollingDice::ScriptedRolls() const {
  const GameController* gc = LiveController();
  return gc ? std::span<const size_t>(gc->Plan().scriptedRolls) : std::span<const size_t>{};
}

void RollingDice::SettleOnRandom() {
  // Entries beyond the sixth are ignored, and with no entries the die keeps its rotation.
  const size_t n = pos.size() < kOrientations ? pos.size() : kOrientations;
  if (n == 0)
    return;
  SettleOn(pos[static_cast<size_t>(engine().random.Range(0, static_cast<int>(n)))]);
}

void RollingDice::Drop() {
  engine().tweens.LocalMoveY(gameObject(), kRestingHeight, kDropSeconds);
  if (auto* squash = gameObject().GetComponent<DieSquash>())
    squash->Land(kDropSeconds, kRestingHeight);
  if (UiManager* ui = LiveUi())
    SetActive(ui->BackgroundOverlayForDice, false);
  // Cleared as the fall begins, not when it ends 0.3 seconds later.
  isRolling = false;
  ++landings_;
}

engine::Sequence RollingDice::RaiseAndSpin(ThrowMark mark) {
  Raise();
  co_await engine::WaitSeconds(kRaiseSeconds);

  // The check zone does not look at the die's own mark, so a roll marked this way lands unread.
  // The board's mark lets the zone act on the face.
  if (mark == ThrowMark::Die) {
    diceThrow = true;
  } else if (GameController* gc = LiveController()) {
    gc->isDiceThrow = true;
  }
  Spin();
  co_await engine::WaitSeconds(kSpinSeconds);
}

engine::Sequence RollingDice::DicePositionSet() {
  GameController* gc = LiveController();
  // A re-roll ends the waiting window that the first landing opened, before the die goes up again.
  if (gc && gc->player)
    gc->player->StopDiceReRoll();
  co_await engine::Child(RaiseAndSpin(ThrowMark::Die));

  SettleOnScripted(ScriptedRolls());
  Drop();
  // Looked up again, because the level may have gone during the waits.
  gc = LiveController();
  UiManager* ui = LiveUi();
  if (!gc || !ui)
    co_return;
  if (ui->isDiceReRollCheckEnable && diceAICount <= 0) {
    // The first landing of a turn opens the re-roll window; a second one is read at once.
    diceAICount += 1;
    holdsRoll_ = true;
    SetActive(ui->DiceReRollCheck, true);
    if (gc->player)
      gc->player->DiceReRoll();
    co_return;
  }
  SetActive(ui->DiceReRollCheck, false);
  ContinueAfterLockMovement();
}

engine::Sequence RollingDice::DiceRotationForTutorial() {
  co_await engine::Child(RaiseAndSpin(ThrowMark::Board));

  // The scripted rolls teach the game; later ones rest at random, so each can be read.
  SettleOnScripted(ScriptedRolls());
  Drop();
  if (GameController* gc = LiveController())
    gc->SetOverlay(0.2f, false, true);
}

// In the scripted part the overlay call overrides the mark set by the throw: roll 1 clears
// isDiceThrow and the face is ignored, roll 2 sets it again and removes the overlay. Rolls after
// the script leave the overlay alone.
engine::Sequence RollingDice::DiceRotationForLevel3() {
  co_await engine::Child(RaiseAndSpin(ThrowMark::Board));

  // The first roll is not read: it ends in the re-roll overlay that teaches the re-roll.
  if (SettleOnScripted(ScriptedRolls()))
    HandleDiceOverlay(count_ == 1);
  Drop();
}

// ---- release and overlay ----

void RollingDice::ContinueAfterLockMovement() {
  // Releases a landed face and closes the turn: the hold is dropped, the lock display cleared and
  // the roll count reset, so the next turn has its two rolls again.
  holdsRoll_ = false;
  GameController* gc = LiveController();
  UiManager* ui = LiveUi();
  if (gc) {
    gc->hasLocked = false;
    if (gc->player)
      gc->player->isDiceRedo = true;
    // From here on the check zone may hand the face to the player.
    gc->isDiceThrow = true;
  }
  if (ui)
    EnableIf(ui->readouts->dicePointingCanvas, false);
  countForDiceRoll = 0;
  if (ui)
    ui->readouts->LockTime(false, 0.0f);
  if (gc)
    SetActive(gc->textReference, false);
}

// True covers the board, disables the platform's collider and keeps the face from being read;
// false reverses all three. The pointing hint is switched on in both cases.
void RollingDice::HandleDiceOverlay(bool flag) {
  if (dicePlatform) {
    if (auto* platformCollider = dicePlatform->GetComponent<engine::BoxCollider>())
      platformCollider->SetEnabled(!flag);
  }
  if (UiManager* ui = LiveUi()) {
    SetActive(ui->backgroundOverlay, flag);
    SetActive(ui->backgroundOverlayRedo, flag);
    SetActive(ui->DiceReRollCheckRedo, flag);
    EnableIf(ui->readouts->dicePointingCanvas, true);
  }
  if (GameController* gc = LiveController())
    gc->isDiceThrow = !flag;
}

// ---- reading zone ----

int DiceCheckZoneScript::ValueOfFace(const std::string& colliderName) {
  return StepsOfFace(colliderName);
}

// Runs again while a face stays in the zone, so one that came to rest before its release is still
// picked up once isDiceThrow is set.
void DiceCheckZoneScript::OnTriggerStay(engine::BoxCollider& other) {
  GameController* gc = LiveController();
  if (!gc || !gc->isDiceThrow || !gc->player)
    return;
  // A face released while the piece still walks waits for the walk to end.
  if (gc->player->isWalking())
    return;
  const int value = ValueOfFace(other.gameObject().name());
  // Zero means that the collider is not a face of the die.
  if (value == 0)
    return;
  gc->player->MovePlayer(value, MovementType::FORWARD);
}

} // namespace game

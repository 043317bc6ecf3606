#pragma once
// The player's piece: walks tile by tile along the ring, runs the landing checks, hands the
// reached tile to its effect, holds play with the movement lock count, and keeps the wallet.
//
// Index: movement, landing and locks (player.cpp); rewards, clues, key and exit door
// (player_rewards.cpp); penalties (player_punishments.cpp); wallet (player_wallet.cpp).
#include <optional>
#include <vector>

#include "engine/anim/animator.hpp"
#include "engine/core/component.hpp"
#include "engine/fx/particle_effect.hpp"
#include "engine/nav/path_agent.hpp"
#include "engine/render/material.hpp"
#include "game/board/tile_types.hpp"

namespace game {

class Tile;

class Player : public engine::Component {
public:
  Player();

  static thread_local int totalCoins;
  static thread_local int totalStars;

  // ---- state ----
  Tile* currentTile = nullptr;
  bool doMove = false;
  bool hasExitKey = false;
  bool hasLockPin = false;
  float lockTime = 1.0f;
  engine::SceneObject* target = nullptr;
  engine::PathAgent* ai = nullptr;
  bool keyFound = false;
  bool isClueFound = false;
  bool isStarFound = false;
  bool isNoEnergyConsume = false;
  bool isDiceRedo = false;
  engine::SequenceHandle diceRollRoutine;
  engine::SequenceHandle lockMovementRoutine;

  // ---- scene ----
  engine::Animator* playerAnimation = nullptr;
  std::vector<engine::MaterialPtr> lockTilesMaterials; // 0 punishment, 1 clue, 2 reward
  engine::ParticleEffect* MudEffect = nullptr;
  engine::ParticleEffect* WaterEffect = nullptr;
  engine::ParticleEffect* RockEffect = nullptr;
  engine::ParticleEffect* LavaEffect = nullptr;
  engine::ParticleEffect* GrassEffect = nullptr;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override; // destination refresh

  // ---- movement ----
  void MovePlayer(int steps, MovementType movementType);
  // Waits for the walk before it, then walks `num` tiles in `direction` (fewer where the
  // board ends), each step done within reach of its tile.
  [[nodiscard]] engine::Sequence Walk(int num, MovementType direction);
  [[nodiscard]] engine::Sequence MoveForward(int num);
  [[nodiscard]] engine::Sequence MoveBackward(int num);
  void OnReachedTargetEvent();
  bool OnReachedTargetCommonValidation();
  bool OnEnergyFinished();
  void SetLockTileTexture();
  void PlayerFall();
  // How long the window after a first landing stays open for a second roll.
  static constexpr float kReRollWindowSeconds = 4.0f;
  void DiceReRoll();
  void StopDiceReRoll();
  // A penalty's count also holds play: the die refuses taps until it ends.
  enum class LockKind { ReRollWindow, Penalty };
  [[nodiscard]] engine::Sequence LockMovement(float LockTime,
                                              LockKind kind = LockKind::ReRollWindow);
  // True while a walk runs (the pause after it included) or waits for the one before it.
  bool isWalking() const { return walks_ + queuedWalks_ > 0; }
  int walksRunning() const { return walks_; }
  // Walks started in this scene, by direction (for the chaos player's checks).
  int forwardWalks() const { return walksStarted_[0]; }
  int backwardWalks() const { return walksStarted_[1]; }
  // True from a landing until its effect has opened its pop-up or ended: the tile is about to
  // do something, so the die waits.
  bool isLandingPending() const { return pendingLandings_ > 0; }
  // True while a penalty holds play (the freeze, the one-minute lock).
  bool isPenaltyLocked() const { return penaltyLocks_ > 0; }

  // ---- rewards, clues, key, exit door ----
  [[nodiscard]] engine::Sequence RewardTile();
  void OnRewardTile();
  [[nodiscard]] engine::Sequence OpenCluePopUp(float delay);
  void OnClueTile();
  void OnKeyTile();
  void EnableHintButtonWithAd();
  [[nodiscard]] engine::Sequence ExitDoorTile(float delay);
  void OnExitDoorTile();
  [[nodiscard]] engine::Sequence ChangeObjective();
  void ExitKeyFound();
  [[nodiscard]] engine::Sequence ScaleDownKeyAnimation();

  // ---- penalties ----
  [[nodiscard]] engine::Sequence PunishmentTile(float delay);
  void OnPunishmentTile();
  void PunishmentEffects();
  void MoveToStart();
  [[nodiscard]] engine::Sequence RestartLevel();
  void EnergyHalf();
  [[nodiscard]] engine::Sequence MakeHalfEnergy();
  void OnGameOver();
  [[nodiscard]] engine::Sequence GameOver();
  void DressGameOver(); // what happened and the way on, on the pop-up just opened
  void FeelPenalty();   // a short camera shake and a buzz of the device
  void OnGameRestart();
  [[nodiscard]] engine::Sequence GameRestart();
  [[nodiscard]] engine::Sequence Movement();
  void LockTheMovement();
  void StopLockMovement();
  void WatchAdToSkip();
  void SkipOnPunishment();
  void ClosePunishmentPopup();

  // ---- wallet ----
  void SaveCoins(int coinsNum, bool isAdd);
  void AddCoins(int coins) { SaveCoins(coins, true); }
  void DeductCoins(int coins) { SaveCoins(coins, false); }
  void AddStars(int starNum) { SaveStars(starNum, true); }
  void DeductStars(int starNum) { SaveStars(starNum, false); }

private:
  // Counts itself in one of the player's counters for as long as it lives: a sequence that
  // holds one is counted until it ends or is stopped.
  class Hold {
  public:
    explicit Hold(int& counter) : counter_(&counter) { ++*counter_; }
    ~Hold() { --*counter_; }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

  private:
    int* counter_;
  };
  Hold LandingPending() { return Hold(pendingLandings_); }
  // The end of every walk: the piece is idle again unless another walk waits its turn.
  void EndWalk();

  void SaveStars(int starNum, bool isAdd);
  void RefreshDestination();
  float PauseAfterForwardWalk(); // chooses the pause and consumes its flag; see MoveForward
  void OnAdButtonOfPenalty();
  int IndexOfCurrentTile() const;

  int beforeSearchToken_ = 0;
  int walks_ = 0;
  int queuedWalks_ = 0;
  int walksStarted_[2] = {0, 0};
  int pendingLandings_ = 0;
  int penaltyLocks_ = 0;
};

} // namespace game

#pragma once
// The die: a tap rises, spins and settles it on one of its resting orientations; the reading
// zone under it then reads the face that touches it.
#include <span>
#include <vector>

#include "engine/audio/audio_source.hpp"
#include "engine/core/component.hpp"
#include "engine/physics/box_collider.hpp"

namespace game {

class RollingDice : public engine::Component {
public:
  RollingDice();

  // ---- scene ----
  engine::SceneObject* freezingTile = nullptr;
  engine::SceneObject* dicePlatform = nullptr;
  std::vector<engine::vec3> pos; // resting orientations, Euler degrees; pos[k] rests "Side(k+1)"
  engine::AudioSource* audioSource = nullptr;
  engine::AudioClipPtr diceSound;
  engine::AudioClipPtr refusedSound; // a refused tap: with a short shake of the die

  // ---- state ----
  int countForDiceRoll = 0;
  bool diceThrow = false;
  int DICECOUNT = 0;
  bool canRoll = true;
  int diceAICount = 0;
  // True from an accepted roll until it has landed: taps are refused for the whole roll.
  bool isRolling = false;

  void OnEnable() override;
  void Start() override;
  void OnPointerDown() override;

  // A control of the interface rolls through here (the re-roll buttons).
  void DiceRedoo();
  void PlayDiceSound();
  void ContinueAfterLockMovement();
  void HandleDiceOverlay(bool flag);

  // Hands over a roll that landed and waits in its re-roll window, once: true when there was one.
  bool TakeHeldRoll();
  // Why a tap would not roll now ("a pop-up is open", ...), or null when it would. The checks
  // of the tap procedure that come before it (cooldown, frost, the interface) are not in it.
  const char* TurnRefusal() const;
  // Whether a tap on the die now would start a roll (the tap procedure's every check).
  bool TapWouldRoll() const;
  int refusedTaps() const { return refusedTaps_; }
  int landings() const { return landings_; } // rolls that came down in this scene

  int count() const { return count_; }
  int diceCount() const { return diceCount_; }
  engine::RigidBody* rb() const { return rb_; }

private:
  enum class TapSource { Dice, Interface };
  void TapProcedure(TapSource source);
  void StartRoll();
  [[nodiscard]] engine::Sequence CanDiceRoll();
  // The first two steps of every roll animation; the animation waits after each.
  void Raise();
  void Spin();
  // What every roll starts with: the die rises, then spins; the throw is marked as the spin
  // starts, on the die itself (a free roll) or on the board's controller (a scripted one).
  enum class ThrowMark { Die, Board };
  [[nodiscard]] engine::Sequence RaiseAndSpin(ThrowMark mark);
  [[nodiscard]] engine::Sequence DicePositionSet();
  [[nodiscard]] engine::Sequence DiceRotationForTutorial();
  [[nodiscard]] engine::Sequence DiceRotationForLevel3();
  void SettleOn(engine::vec3 euler);
  void SettleOnRandom();
  // The `count_`-th of the scripted `rolls`, or a random rest once they are used up (false).
  bool SettleOnScripted(std::span<const size_t> rolls);
  // The level's scripted resting orientations, one per roll from its first.
  std::span<const size_t> ScriptedRolls() const;
  void Drop();
  // A tap that does not roll: the die shakes (unless it is in the air), a sound plays and
  // `words` say why by the die.
  void RefuseTap(const char* words);
  [[nodiscard]] engine::Sequence Shake();

  std::vector<engine::SequenceHandle> rollSequences;
  engine::RigidBody* rb_ = nullptr;
  int count_ = 0;
  int diceCount_ = 0;
  bool holdsRoll_ = false;
  bool shaking_ = false;
  int refusedTaps_ = 0;
  int landings_ = 0;
};

// The trigger zone under the resting die: turns the face that touches it into a move.
class DiceCheckZoneScript : public engine::Component {
public:
  void OnTriggerStay(engine::BoxCollider& other) override;
  // The tiles walked for a face collider's name (kDieFaces), or 0 for any other name.
  static int ValueOfFace(const std::string& colliderName);
};

} // namespace game

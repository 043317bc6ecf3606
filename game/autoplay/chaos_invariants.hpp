#pragma once
// What must hold after every frame, however the game is played: checked by the chaos player's
// runs and tests. Each check names the rule it found broken and what it saw.
//
//   one walk at a time        the piece never runs two walks at once
//   walk from a roll          every forward walk follows a roll that came down (one each)
//   walk from a penalty       every backward walk follows a closed move-back pop-up
//   walk in its time          no walk starts on an empty bar or while a penalty holds play
//   one cell per walk         a walk uses one energy cell, none when it was made free
//   energy in range           0 to 10 cells, and the bar shows as many as it counts
//   wallet                    coins and stars never below 0, never changed without a cause
//                             (a press, an advertisement's close, the star that flew home)
//   pop-up open and closed    no pop-up is open while hidden by what holds it, and none is
//                             opened again over itself (its first message lost unanswered)
//   looks pressable, works    the lit hint bulb's button takes the click
//   stuck                     in a level, no pop-up, the die refusing and nothing under way
//                             for a long while; or pop-ups open for as long with no press
//                             changing anything (going round the same screens changes
//                             nothing); or the game paused with no way back
//   winnable                  a found key is held, and the exit door can act again
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Engine;
}

namespace game {

class GameController;
class UiManager;
struct BotPress;

struct InvariantBreak {
  std::string rule;
  std::string details;
  double time = 0.0; // unscaled seconds since the checker was made
};

class ChaosInvariants {
public:
  explicit ChaosInvariants(engine::Engine& engine);

  // A press or tap the player makes.
  void NotePress(const BotPress& press);
  // Looks at the state the last frame left; the first break found, if any.
  std::optional<InvariantBreak> Check();

private:
  std::optional<InvariantBreak> CheckLevel(GameController& gc);
  std::optional<InvariantBreak> CheckWallet();
  std::optional<InvariantBreak> Break(std::string_view rule, std::string details) const;
  bool PressedLately(double seconds) const;
  double Now() const;
  // Whether the screens, their messages, the wallet, the bar and the piece show something not
  // seen since the pop-ups opened.
  bool SomethingNew(const GameController& gc, bool adOnScreen);

  engine::Engine& engine_;
  double start_ = 0.0;
  double lastPressAt_ = -1e9;
  double lastStarFlightAt_ = -1e9;

  GameController* controller_ = nullptr;
  int movePenaltyPresses_ = 0; // move-back pop-ups closed in this level
  std::string moveBackText_;   // the message of the move-back pop-up that shows
  int forwardWalks_ = 0;
  int backwardWalks_ = 0;
  int cells_ = -1;
  bool freeWalk_ = false;
  bool emptyBar_ = false;
  bool penaltyLock_ = false;
  std::string popUpTexts_[3]; // of the one-button, two-button and penalty pop-ups while open
  double refusingSince_ = -1.0;
  double pausedSince_ = -1.0;
  double unchangedSince_ = -1.0;          // pop-ups open, nothing new since then
  std::vector<std::uint64_t> seenStates_; // what they have shown meanwhile

  std::int32_t coins_ = -1;
  std::int32_t stars_ = -1;
};

} // namespace game

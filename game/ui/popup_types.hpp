#pragma once
#include <cstdint>
#include <functional>

namespace game {

// The title kind of a pop-up, and the picture each selects (None: as a request, the kind the
// pop-up had; as a kind, the objective's picture).
enum class GenericPopTypeEnum : int32_t {
  None = 0,
  CLUE = 1,
  REWARD = 2,
  PUNISHMENT = 3,
  Key = 4,
  Objective = 5,
  HINT = 6,
};

// What a choice of a screen is to the player; the keys follow from it.
enum class ChoiceRole : uint8_t {
  Safe,   // costs nothing and closes the screen: Escape and Enter press it
  GoOn,   // the way on, at no cost: Enter presses it, Escape does not
  Costly, // spends something (stars, coins, a penalty taken, the level's reward, the level
          // itself): only the player's own press makes it
  Reward, // watches an advertisement for something: only the player's own press makes it
};

// "Safe", "GoOn", "Costly", "Reward".
const char* ChoiceRoleName(ChoiceRole role);

// A parameterless action handed to a pop-up button.
using Callback = std::function<void()>;

} // namespace game

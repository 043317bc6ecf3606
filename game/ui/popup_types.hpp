#pragma once
#include <cstdint>
#include <functional>

namespace game {

enum class PopupType : int32_t { ONE_BTN = 0, TWO_BTN = 1, TUTORIAL = 2 };

enum class GenericPopTypeEnum : int32_t {
  None = 0,
  CLUE = 1,
  REWARD = 2,
  PUNISHMENT = 3,
  Key = 4,
  Objective = 5,
  HINT = 6,
};

// A parameterless action handed to a pop-up button.
using Callback = std::function<void()>;

} // namespace game

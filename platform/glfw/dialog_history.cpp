#include "platform/glfw/dialog_history.hpp"

namespace platform::glfw {

DialogHistory::Steps DialogHistory::Update(int openDialogs) {
  Steps steps;
  if (ownStepDue_ || openDialogs == entries_)
    return steps;
  if (openDialogs > entries_) {
    steps.push = openDialogs - entries_;
  } else {
    steps.back = entries_ - openDialogs;
    ownStepDue_ = true;
  }
  entries_ = openDialogs;
  return steps;
}

bool DialogHistory::OnBack() {
  if (ownStepDue_) {
    ownStepDue_ = false;
    return false;
  }
  if (entries_ == 0)
    return false; // an entry before the game's: the page is being left
  --entries_;
  return true;
}

} // namespace platform::glfw

#include "platform/glfw/dialog_history.hpp"

namespace platform::glfw {

DialogHistory::Steps DialogHistory::Update(int openDialogs) {
  Steps steps;
  if (ownStepDue_)
    return steps;
  if (!base_ && !leaving_) {
    // The game's own entry, below every pop-up's (no pop-up entry is left above a missing one).
    base_ = true;
    steps.push = 1;
  }
  if (openDialogs == entries_)
    return steps;
  if (openDialogs > entries_) {
    steps.push += openDialogs - entries_;
  } else {
    steps.back = entries_ - openDialogs;
    ownStepDue_ = true;
  }
  entries_ = openDialogs;
  return steps;
}

DialogHistory::Back DialogHistory::OnBack() {
  if (ownStepDue_) {
    ownStepDue_ = false;
    return Back::OwnStep;
  }
  if (entries_ > 0) {
    --entries_;
    return Back::Popup;
  }
  if (base_) {
    base_ = false;
    return Back::NothingOpen;
  }
  return Back::Leaving;
}

void DialogHistory::AfterNothingOpen(bool answered) {
  leaving_ = !answered;
}

} // namespace platform::glfw

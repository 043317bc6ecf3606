#include "platform/gl/resolution_scale.hpp"

#include <algorithm>

namespace platform::gl {

double ResolutionScale::Median() const {
  std::array<double, kWindow> sorted = frames_;
  std::nth_element(sorted.begin(), sorted.begin() + kWindow / 2, sorted.end());
  return sorted[kWindow / 2];
}

bool ResolutionScale::Change(int step) {
  // A climb undone before it could have been tried again was one too many: wait longer.
  if (lastWasRaise_ && step > step_ && count_ < raiseWait_)
    raiseWait_ = std::min(raiseWait_ * 2, kLongestRaiseWait);
  lastWasRaise_ = step < step_;
  step_ = step;
  count_ = 0;
  return true;
}

bool ResolutionScale::AddFrame(double seconds, double budget) {
  frames_[static_cast<size_t>(count_ % kWindow)] = seconds;
  ++count_;
  if (count_ < kWindow)
    return false; // frames at the new scale fill the window first
  typical_ = Median();
  const int last = static_cast<int>(kSteps.size()) - 1;
  if (typical_ > budget && step_ < last)
    return Change(step_ + 1);
  if (typical_ < budget * raiseBelow_ && step_ > 0 && count_ >= raiseWait_)
    return Change(step_ - 1);
  return false;
}

} // namespace platform::gl

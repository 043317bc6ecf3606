#include "platform/glfw/frame_pacer.hpp"

#include <algorithm>

namespace platform::glfw {

double FramePacer::PeriodOf(int targetFrameRate) {
  const int rate =
      (targetFrameRate > 0 && targetFrameRate <= 1000) ? targetFrameRate : kDefaultFrameRate;
  return 1.0 / static_cast<double>(rate);
}

double FramePacer::DelayAfterFrame(double now, int targetFrameRate) {
  const double period = PeriodOf(targetFrameRate);
  if (nextStart_ < 0.0)
    nextStart_ = now;
  nextStart_ += period;
  // More than a frame behind (a slow frame, a dragged window): start again from now.
  if (nextStart_ < now - period)
    nextStart_ = now;
  return std::max(0.0, nextStart_ - now);
}

} // namespace platform::glfw

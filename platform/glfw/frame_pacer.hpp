#pragma once
// Paces the window's frames at the engine's target frame rate: after each frame, how long to
// wait so that frames start a fixed period apart. A frame that ran late does not make the next
// ones hurry to catch up.

namespace platform::glfw {

class FramePacer {
public:
  static constexpr int kDefaultFrameRate = 45; // when the game sets none

  // Seconds to wait after a frame that ended at `now` (seconds on any steady clock).
  double DelayAfterFrame(double now, int targetFrameRate);
  // The period for a target frame rate (the default for none or a nonsensical one).
  static double PeriodOf(int targetFrameRate);

private:
  double nextStart_ = -1.0;
};

} // namespace platform::glfw

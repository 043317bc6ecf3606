#pragma once
// How finely the live window draws its 3D scene, driven by how long its frames take: while the
// typical frame (the median of the last few, so one slow frame that paints a picture moves
// nothing) runs over the frame budget the scene drops a step of resolution; once frames have
// stayed well inside the budget for a while it climbs a step back. Between the two thresholds
// it holds still, and a climb that soon has to be undone makes the next one wait twice as long,
// so the scale does not flicker. On a machine that keeps up it stays at 1. The scale belongs to
// the window loop only: screenshots and tests draw at full resolution.
#include <array>
#include <cstddef>

namespace platform::gl {

class ResolutionScale {
public:
  // `raiseBelow`: the share of the budget frames must stay under to climb a step. A browser
  // measures frames by its display's beat, which never comes faster than 1/60 s (0.75 of the
  // 45 fps budget), so it climbs below a little more (kRaiseBelowDisplayBeat).
  explicit ResolutionScale(float raiseBelow = kRaiseBelow) : raiseBelow_(raiseBelow) {}

  static constexpr std::array<float, 8> kSteps{1.0f, 0.85f, 0.72f, 0.6f, 0.5f, 0.42f, 0.35f, 0.3f};
  static constexpr int kWindow = 9;           // frames in the median
  static constexpr float kRaiseBelow = 0.75f; // of the budget, to climb a step
  static constexpr float kRaiseBelowDisplayBeat = 0.8f;
  static constexpr int kFirstRaiseWait = 90; // frames at one step before a climb (2 s at 45)
  static constexpr int kLongestRaiseWait = 90 * 16;

  // One frame's time and the budget it had, in seconds; true when the scale changed.
  bool AddFrame(double seconds, double budget);

  float scale() const { return kSteps[static_cast<std::size_t>(step_)]; }
  // The median of the frames the last decision saw, in seconds.
  double typicalFrame() const { return typical_; }

private:
  double Median() const;
  bool Change(int step);

  std::array<double, kWindow> frames_{};
  int count_ = 0; // frames since the last change, the ring holds min(count_, kWindow) of them
  float raiseBelow_;
  int step_ = 0;
  int raiseWait_ = kFirstRaiseWait;
  bool lastWasRaise_ = false;
  double typical_ = 0.0;
};

} // namespace platform::gl

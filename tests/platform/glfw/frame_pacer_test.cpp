#include "platform/glfw/frame_pacer.hpp"

#include <gtest/gtest.h>

namespace {

using platform::glfw::FramePacer;

constexpr double kPeriod = 1.0 / 45.0;

TEST(FramePacer, FramesStartOnePeriodApart) {
  FramePacer pacer;
  double start = 10.0 + pacer.DelayAfterFrame(10.0, 45); // the first frame sets the beat
  for (int i = 0; i < 10; ++i) {
    const double frameEnd = start + 0.004 + 0.001 * (i % 3); // some milliseconds of work
    const double next = frameEnd + pacer.DelayAfterFrame(frameEnd, 45);
    EXPECT_NEAR(next - start, kPeriod, 1e-9) << "frame " << i;
    start = next;
  }
}

TEST(FramePacer, ASlowFrameDoesNotMakeTheNextOnesHurry) {
  FramePacer pacer;
  const double start = pacer.DelayAfterFrame(0.0, 45);
  // A frame that took four periods: no wait after it, and the usual pace after that rather
  // than frames without waits to make up for it.
  const double slowEnd = start + 4.0 * kPeriod;
  EXPECT_EQ(pacer.DelayAfterFrame(slowEnd, 45), 0.0);
  EXPECT_NEAR(pacer.DelayAfterFrame(slowEnd + 0.002, 45), kPeriod - 0.002, 1e-9);
}

TEST(FramePacer, UsesTheGamesRateOrFortyFiveWhenItSetsNone) {
  const struct {
    int rate;
    double period;
  } cases[] = {{45, kPeriod}, {60, 1.0 / 60.0}, {-1, kPeriod}, {0, kPeriod}, {100000, kPeriod}};
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(FramePacer::PeriodOf(c.rate), c.period) << c.rate;
}

} // namespace

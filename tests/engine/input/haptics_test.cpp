/*
 * Checks which pulses a replaceable vibration device receives, and that requests are counted
 * without one.
 */
#include "engine/input/haptics.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Recorder : engine::HapticDevice {
  std::vector<int>* pulses;
  explicit Recorder(std::vector<int>& p) : pulses(&p) {}
  void Vibrate(int milliseconds) override { pulses->push_back(milliseconds); }
};

TEST(Haptics, WithoutADeviceAVibrationDoesNothing) {
  engine::Haptics h;
  EXPECT_FALSE(h.hasDevice());
  h.Vibrate(0.03f);
  EXPECT_EQ(h.vibrations(), 1) << "asked for all the same";
}

TEST(Haptics, VibrationsReachTheDeviceInWholeMillisecondsUpToASecond) {
  std::vector<int> pulses;
  engine::Haptics h;
  h.SetDevice(std::make_unique<Recorder>(pulses));
  // 0.03 s gives 30 ms, 0.1 ms is raised to 1, 5 s is cut to 1000, and zero or negative times send
  // nothing.
  for (float s : {0.03f, 0.0001f, 5.0f, 0.0f, -1.0f})
    h.Vibrate(s);
  EXPECT_EQ(pulses, (std::vector<int>{30, 1, 1000})) << "none for no time";
}

} // namespace

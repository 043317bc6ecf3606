/*
 * Plays a one-second effect on a clock that can be stopped, and counts how often it was started.
 */
#include "engine/fx/particle_effect.hpp"

#include <gtest/gtest.h>

#include "tests/engine/engine_test_support.hpp"

namespace {

TEST(ParticleEffect, BurstPlaysForItsDurationOnTheGameClock) {
  engine_tests::QuietEngine e;
  auto& fx = e.CreateObject("landing").AddComponent<engine::ParticleEffect>();
  fx.duration = 1.0f;
  EXPECT_FALSE(fx.isPlaying());
  fx.Play();
  EXPECT_TRUE(fx.isPlaying());
  EXPECT_EQ(fx.playCount(), 1);
  // 44 frames are about 0.98 s. The 100 frozen frames add nothing, and two more make 46 frames,
  // about 1.02 s.
  engine_tests::StepFrames(e, 44);
  EXPECT_TRUE(fx.isPlaying());
  e.time.timeScale = 0.0f;
  engine_tests::StepFrames(e, 100);
  EXPECT_TRUE(fx.isPlaying()) << "frozen with the game";
  e.time.timeScale = 1.0f;
  engine_tests::StepFrames(e, 2);
  EXPECT_FALSE(fx.isPlaying());
  fx.Play();
  fx.Stop();
  EXPECT_FALSE(fx.isPlaying());
  EXPECT_EQ(fx.playCount(), 2);
}

} // namespace

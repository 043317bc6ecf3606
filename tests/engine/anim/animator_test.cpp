/*
 * Checks the animator's named parameters on their own, without an engine: bools that hold the last
 * value set, and triggers that pair a flag with a count of firings.
 */
#include "engine/anim/animator.hpp"

#include <gtest/gtest.h>

namespace {

TEST(Animator, BoolsReadFalseUntilSet) {
  engine::Animator a;
  EXPECT_FALSE(a.GetBool("isWalking"));
  a.SetBool("isWalking", true);
  EXPECT_TRUE(a.GetBool("isWalking"));
  EXPECT_FALSE(a.GetBool("isFalling")) << "each name is its own parameter";
  a.SetBool("isWalking", false);
  EXPECT_FALSE(a.GetBool("isWalking"));
}

TEST(Animator, TriggerStaysSetUntilConsumedOrResetAndCountsEveryFiring) {
  engine::Animator a;
  EXPECT_FALSE(a.IsTriggerSet("Fall"));
  EXPECT_EQ(a.TriggerCount("Fall"), 0);
  a.SetTrigger("Fall");
  a.SetTrigger("Fall");
  EXPECT_TRUE(a.IsTriggerSet("Fall"));
  // Two firings before a take leave one flag but a count of two; consuming and resetting clear the
  // flag only.
  EXPECT_EQ(a.TriggerCount("Fall"), 2);
  EXPECT_TRUE(a.ConsumeTrigger("Fall"));
  EXPECT_FALSE(a.ConsumeTrigger("Fall")) << "taken once";
  a.SetTrigger("Fall");
  a.ResetTrigger("Fall");
  EXPECT_FALSE(a.IsTriggerSet("Fall"));
  EXPECT_EQ(a.TriggerCount("Fall"), 3);
  EXPECT_FALSE(a.GetBool("Fall")) << "triggers and bools are apart";
}

} // namespace

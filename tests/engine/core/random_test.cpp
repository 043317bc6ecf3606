/*
 * Draws from seeded generators and checks that integer ranges leave out their maximum, float
 * ranges keep to their bounds, and equal seeds give equal draws. Fixed seeds make the loops
 * repeatable, so a coverage check can't pass on one run and fail on the next. The last test draws
 * through two engines instead, seeded by their configs.
 */
#include "engine/core/random.hpp"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "tests/engine/engine_test_support.hpp"

namespace {

TEST(Random, IntegerRangeExcludesItsMaximumAndReachesEveryOtherValue) {
  struct Case {
    int min;
    int maxExclusive;
  };
  const Case cases[] = {{0, 2}, {0, 6}, {1, 7}, {-3, 3}, {10, 11}};
  engine::Random r(7);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "[" << c.min << ", " << c.maxExclusive << ")");
    std::map<int, int> seen;
    for (int i = 0; i < 5000; ++i) {
      const int v = r.Range(c.min, c.maxExclusive);
      ASSERT_GE(v, c.min);
      ASSERT_LT(v, c.maxExclusive);
      ++seen[v];
    }
    // The asserts above keep strays out, so a count equal to the width means no value was missed:
    // {-3, 3} needs six, from -3 to 2.
    EXPECT_EQ(seen.size(), static_cast<size_t>(c.maxExclusive - c.min));
  }
}

TEST(Random, EmptyIntegerRangeGivesItsMinimum) {
  engine::Random r(3);
  EXPECT_EQ(r.Range(5, 5), 5);
  EXPECT_EQ(r.Range(5, 2), 5);
}

TEST(Random, ExtremeIntegerRangeStaysInBounds) {
  engine::Random r(11);
  for (int i = 0; i < 1000; ++i) {
    // The width of this range is 4294967295, too much for an int, so a signed subtraction of the
    // bounds would overflow.
    const int v = r.Range(INT32_MIN, INT32_MAX);
    EXPECT_LT(v, INT32_MAX);
  }
}

TEST(Random, FloatRangeStaysWithinItsBounds) {
  engine::Random r(5);
  float lo = 1.0f;
  float hi = 0.0f;
  for (int i = 0; i < 5000; ++i) {
    const float v = r.Range(0.5f, 1.0f);
    ASSERT_GE(v, 0.5f);
    ASSERT_LE(v, 1.0f);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  EXPECT_LT(lo, 0.51f);
  EXPECT_GT(hi, 0.99f);
}

TEST(Random, SameSeedGivesTheSameDrawsAndReseedingStartsOver) {
  engine::Random a(42);
  engine::Random b(42);
  engine::Random c(43);
  std::vector<int> da, db, dc;
  for (int i = 0; i < 50; ++i) {
    da.push_back(a.Range(0, 1000));
    db.push_back(b.Range(0, 1000));
    dc.push_back(c.Range(0, 1000));
  }
  EXPECT_EQ(da, db);
  EXPECT_NE(da, dc);
  // Fifty draws in, a must go back to da[0] rather than carry on from da[49].
  a.Seed(42);
  EXPECT_EQ(a.seed(), 42u);
  for (int i = 0; i < 50; ++i)
    EXPECT_EQ(a.Range(0, 1000), da[static_cast<size_t>(i)]);
}

TEST(Random, EngineDrawsFollowItsConfiguredSeed) {
  engine::EngineConfig one;
  one.seed = 9;
  engine::EngineConfig two;
  two.seed = 9;
  engine_tests::QuietEngine e1(std::move(one));
  engine_tests::QuietEngine e2(std::move(two));
  for (int i = 0; i < 20; ++i)
    EXPECT_EQ(e1.random.Range(0, 100), e2.random.Range(0, 100));
}

} // namespace

// The intervals a comparison of two designs prints, against published values and figures
// worked by hand: a wrong interval would call noise a change, or a change noise.
#include "game/autoplay/simulation_intervals.hpp"

#include <gtest/gtest.h>

#include <initializer_list>

#include "game/autoplay/simulation_summary.hpp"

namespace {

game::Histogram Values(std::initializer_list<std::int64_t> values) {
  game::Histogram h;
  for (std::int64_t v : values)
    h.Add(v);
  return h;
}

TEST(Quantiles, MatchTheTables) {
  struct Case {
    double p, df, expected;
  };
  // Student's t at 97.5 % (two-sided 95 %) and 95 %; df 1.5 and 5.88 as Welch gives them.
  const Case cases[] = {
      {0.975, 1, 12.7062}, {0.975, 2, 4.3027},   {0.975, 3, 3.1824},      {0.975, 5, 2.5706},
      {0.975, 8, 2.3060},  {0.975, 10, 2.2281},  {0.975, 30, 2.0423},     {0.975, 100, 1.9840},
      {0.95, 10, 1.8125},  {0.975, 1.5, 6.0167}, {0.975, 5.8824, 2.4588},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(game::StudentTQuantile(c.p, c.df), c.expected, 5e-4) << c.p << " df " << c.df;
    EXPECT_NEAR(game::StudentTQuantile(1.0 - c.p, c.df), -c.expected, 5e-4) << "the lower tail";
  }
  EXPECT_NEAR(game::NormalQuantile(0.975), 1.959964, 1e-6);
  EXPECT_NEAR(game::NormalQuantile(0.995), 2.575829, 1e-6);
  EXPECT_NEAR(game::StudentTQuantile(0.975, 1e6), 1.959964, 1e-4) << "t tends to the normal";
}

TEST(WilsonInterval, MatchesPublishedValuesAndStaysInsideZeroToOne) {
  struct Case {
    std::uint64_t k, n;
    double low, high;
  };
  const Case cases[] = {
      {81, 263, 0.2553, 0.3662},
      {0, 10, 0.0, 0.2775},
      {10, 10, 0.7225, 1.0},
      {1, 29, 0.0061, 0.1718},
  };
  for (const Case& c : cases) {
    const game::Interval i = game::WilsonInterval(c.k, c.n);
    EXPECT_NEAR(i.low, c.low, 5e-5) << c.k << "/" << c.n;
    EXPECT_NEAR(i.high, c.high, 5e-5) << c.k << "/" << c.n;
    EXPECT_GE(i.low, 0.0);
    EXPECT_LE(i.high, 1.0);
  }
}

// Newcombe's own examples of his hybrid score interval (method 10), p1 - p2.
TEST(RateDifference, IsNewcombesHybridScoreInterval) {
  struct Case {
    std::uint64_t k1, n1, k2, n2;
    double low, high;
  };
  const Case cases[] = {
      {56, 70, 48, 80, 0.0524, 0.3339}, {9, 10, 3, 10, 0.1705, 0.8090},
      {6, 7, 2, 7, 0.0582, 0.8062},     {5, 56, 0, 29, -0.0381, 0.1926},
      {0, 10, 0, 20, -0.1611, 0.2775},  {0, 10, 0, 10, -0.2775, 0.2775},
      {10, 10, 0, 20, 0.6791, 1.0000},  {10, 10, 0, 10, 0.6075, 1.0000},
  };
  for (const Case& c : cases) {
    // The interval is of B - A: Newcombe's p1 is our B.
    const auto i = game::RateDifference(c.k2, c.n2, c.k1, c.n1);
    ASSERT_TRUE(i.has_value());
    EXPECT_NEAR(i->low, c.low, 5e-5) << c.k1 << "/" << c.n1 << " - " << c.k2 << "/" << c.n2;
    EXPECT_NEAR(i->high, c.high, 5e-5) << c.k1 << "/" << c.n1 << " - " << c.k2 << "/" << c.n2;
  }
  EXPECT_FALSE(game::RateDifference(0, 0, 3, 10).has_value()) << "no games on one side";
  EXPECT_TRUE(game::RateDifference(48, 80, 56, 70)->ExcludesZero());
  EXPECT_FALSE(game::RateDifference(0, 10, 0, 20)->ExcludesZero());
}

TEST(MeanDifference, IsWelchsInterval) {
  // Equal spreads and sizes: Welch's degrees of freedom are 2n - 2, so this is the pooled
  // interval, 2 +- t(8) * 1.
  const auto equal = game::MeanDifference(game::MomentsOf(Values({1, 2, 3, 4, 5})),
                                          game::MomentsOf(Values({3, 4, 5, 6, 7})));
  ASSERT_TRUE(equal.has_value());
  EXPECT_NEAR(equal->low, 2.0 - 2.306004, 1e-5);
  EXPECT_NEAR(equal->high, 2.0 + 2.306004, 1e-5);
  // Unequal spreads (variances 2.5 and 10): 5.88 degrees of freedom, 3 +- 2.45882 * sqrt(2.5).
  const auto unequal = game::MeanDifference(game::MomentsOf(Values({1, 2, 3, 4, 5})),
                                            game::MomentsOf(Values({2, 4, 6, 8, 10})));
  ASSERT_TRUE(unequal.has_value());
  EXPECT_NEAR(unequal->low, -0.88774, 1e-4);
  EXPECT_NEAR(unequal->high, 6.88774, 1e-4);
  EXPECT_FALSE(unequal->ExcludesZero());
}

TEST(MeanDifference, WithoutSpreadOrWithoutGames) {
  const game::Moments four = game::MomentsOf(Values({4, 4, 4}));
  const game::Moments five = game::MomentsOf(Values({5, 5, 5, 5}));
  const auto same = game::MeanDifference(four, four);
  ASSERT_TRUE(same.has_value());
  EXPECT_EQ(same->low, 0.0);
  EXPECT_EQ(same->high, 0.0);
  EXPECT_FALSE(same->ExcludesZero());
  // A figure every game has alike (a scripted level's rolls) that moved is a change for sure.
  const auto moved = game::MeanDifference(four, five);
  ASSERT_TRUE(moved.has_value());
  EXPECT_EQ(moved->low, 1.0);
  EXPECT_EQ(moved->high, 1.0);
  EXPECT_TRUE(moved->ExcludesZero());
  // One value has no spread to measure: nothing can be said.
  EXPECT_FALSE(game::MeanDifference(game::MomentsOf(Values({4})), five).has_value());
  EXPECT_FALSE(game::MeanDifference(game::MomentsOf(game::Histogram{}), five).has_value());
}

TEST(Moments, AreOfTheValuesInTheirUnit) {
  game::Histogram tenths;
  tenths.Add(295, 3); // 29.5 s three times
  tenths.Add(305);    // and 30.5 s once
  const game::Moments m = game::MomentsOf(tenths, 0.1);
  EXPECT_EQ(m.count, 4u);
  EXPECT_NEAR(m.mean, 29.75, 1e-9);
  EXPECT_NEAR(m.variance, 0.25, 1e-9); // (3 * 0.0625 + 0.5625) / 3
}

} // namespace

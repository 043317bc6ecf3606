#pragma once
// Confidence intervals for the difference between two simulated designs, so a designer can tell
// a change from the noise of a finite number of games. Everything is computed in closed form
// from the summaries' counts: the same summaries give the same intervals on every machine.
//
//   rates (a level won within ten cells): Newcombe's hybrid score interval for the difference of
//     two independent proportions, built from each side's Wilson score interval. It stays
//     inside [-1, 1] and keeps its coverage near 0 % and 100 %, where the plain normal interval
//     collapses to a point (a level every game wins).
//   means (rolls, refills, coins, seconds, ...): Welch's t interval for the difference of two
//     means with unequal variances. The figures are counts with long right tails, but the means
//     of hundreds of games are close to normal, and Welch needs no equal spread of the two
//     designs (a price change moves the spread of the stars spent too).
#include <cstdint>
#include <optional>

namespace game {

class Histogram;

inline constexpr double kConfidence = 0.95; // of every interval the simulator prints

struct Interval {
  double low = 0.0;
  double high = 0.0;
  // The interval leaves 0 out: the difference is more than the noise of the games played.
  bool ExcludesZero() const { return low > 0.0 || high < 0.0; }
};

// The point below which `p` of the standard normal distribution lies.
double NormalQuantile(double p);
// The point below which `p` of Student's t distribution with `df` degrees of freedom lies
// (`df` > 0, not necessarily whole: Welch's degrees of freedom rarely are).
double StudentTQuantile(double p, double df);

// The Wilson score interval of a proportion of `successes` in `trials` (> 0).
Interval WilsonInterval(std::uint64_t successes, std::uint64_t trials,
                        double confidence = kConfidence);
// Newcombe's hybrid score interval of (kB / nB) - (kA / nA); nullopt when a side has no trials.
std::optional<Interval> RateDifference(std::uint64_t kA, std::uint64_t nA, std::uint64_t kB,
                                       std::uint64_t nB, double confidence = kConfidence);

// The count, mean and sample variance of a histogram's values, each times `unit`.
struct Moments {
  std::uint64_t count = 0;
  double mean = 0.0;
  double variance = 0.0; // with count - 1 in the denominator; 0 below two values
};
Moments MomentsOf(const Histogram& histogram, double unit = 1.0);

// Welch's interval of mean(B) - mean(A); nullopt when a side has fewer than two values (its
// spread is unknown). Two sides without any spread give the exact difference as the interval.
std::optional<Interval> MeanDifference(const Moments& a, const Moments& b,
                                       double confidence = kConfidence);

} // namespace game

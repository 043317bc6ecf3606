/*
 * Turns counts of games into confidence intervals, using only the standard maths functions. Rates
 * go through WilsonInterval, and RateDifference joins two of those; means go from MomentsOf to
 * MeanDifference. Both paths take their critical value from a quantile, which RisingRoot finds by
 * inverting a distribution function.
 */
#include "game/autoplay/simulation_intervals.hpp"

#include <algorithm>
#include <cmath>

#include "game/autoplay/simulation_summary.hpp"

namespace game {

namespace {

// The regularized incomplete beta function I_x(a, b) by its continued fraction (modified
// Lentz), which converges fast on the side of x below (a + 1) / (a + b + 2); the other side
// is taken through I_x(a, b) = 1 - I_{1-x}(b, a).
double BetaFraction(double a, double b, double x) {
  // Lentz's method divides by running terms that may come out as zero; guard replaces those with a
  // tiny number so that the product carries on.
  constexpr double kTiny = 1e-300;
  const auto guard = [](double v) { return std::fabs(v) < kTiny ? kTiny : v; };
  double c = 1.0;
  double d = 1.0 / guard(1.0 - (a + b) * x / (a + 1.0));
  double h = d;
  for (int m = 1; m <= 400; ++m) {
    const double m2 = 2.0 * m;
    // Each pass takes two steps of the fraction, first the even coefficient and then the odd one,
    // and multiplies both into h.
    double aa = m * (b - m) * x / ((a - 1.0 + m2) * (a + m2));
    d = 1.0 / guard(1.0 + aa * d);
    c = guard(1.0 + aa / c);
    h *= d * c;
    aa = -(a + m) * (a + b + m) * x / ((a + m2) * (a + 1.0 + m2));
    d = 1.0 / guard(1.0 + aa * d);
    c = guard(1.0 + aa / c);
    const double step = d * c;
    h *= step;
    if (std::fabs(step - 1.0) < 1e-15)
      break;
  }
  return h;
}

double RegularizedBeta(double a, double b, double x) {
  if (x <= 0.0)
    return 0.0;
  if (x >= 1.0)
    return 1.0;
  // Summed as logarithms because the gamma functions themselves overflow for large a or b, that
  // is, for many degrees of freedom.
  const double front = std::exp(std::lgamma(a + b) - std::lgamma(a) - std::lgamma(b) +
                                a * std::log(x) + b * std::log1p(-x));
  if (x < (a + 1.0) / (a + b + 2.0))
    return front * BetaFraction(a, b, x) / a;
  return 1.0 - front * BetaFraction(b, a, 1.0 - x) / b;
}

// P(T <= t) for t >= 0.
double StudentTUpperHalf(double t, double df) {
  // At t = 0 the beta term is 1, which gives 0.5 as symmetry demands.
  return 1.0 - 0.5 * RegularizedBeta(df / 2.0, 0.5, df / (df + t * t));
}

// The x in [0, inf) where a rising `cdf` reaches p (> 0.5), by halving: slow but exact to
// the last bits and the same everywhere.
template <typename Cdf> double RisingRoot(double p, Cdf cdf) {
  double low = 0.0, high = 1.0;
  // Doubles until the root is enclosed: for the normal at 0.975, 1 is too low (0.841) and 2 is
  // enough (0.977). The cap ends the search for a p that is not reached.
  while (cdf(high) < p && high < 1e12)
    high *= 2.0;
  for (int i = 0; i < 200 && high - low > 1e-13 * high; ++i) {
    const double mid = 0.5 * (low + high);
    (cdf(mid) < p ? low : high) = mid;
  }
  return 0.5 * (low + high);
}

// Splits the remainder between both tails: 0.95 becomes 0.975.
double TwoSided(double confidence) {
  return 1.0 - (1.0 - confidence) / 2.0;
}

} // namespace

double NormalQuantile(double p) {
  if (p == 0.5)
    return 0.0;
  if (p < 0.5)
    return -NormalQuantile(1.0 - p);
  return RisingRoot(p, [](double x) { return 0.5 * std::erfc(-x / std::sqrt(2.0)); });
}

double StudentTQuantile(double p, double df) {
  if (p == 0.5)
    return 0.0;
  if (p < 0.5)
    return -StudentTQuantile(1.0 - p, df);
  return RisingRoot(p, [df](double t) { return StudentTUpperHalf(t, df); });
}

// No trials give the whole range, as nothing is known. Ten successes in ten give about 0.72 to 1,
// not a single point; the clamps catch rounding past the ends.
Interval WilsonInterval(std::uint64_t successes, std::uint64_t trials, double confidence) {
  if (trials == 0)
    return {0.0, 1.0};
  const double n = static_cast<double>(trials);
  const double p = static_cast<double>(successes) / n;
  const double z = NormalQuantile(TwoSided(confidence));
  const double denominator = 1.0 + z * z / n;
  const double centre = (p + z * z / (2.0 * n)) / denominator;
  const double half = z * std::sqrt(p * (1.0 - p) / n + z * z / (4.0 * n * n)) / denominator;
  return {std::max(0.0, centre - half), std::min(1.0, centre + half)};
}

std::optional<Interval> RateDifference(std::uint64_t kA, std::uint64_t nA, std::uint64_t kB,
                                       std::uint64_t nB, double confidence) {
  if (nA == 0 || nB == 0)
    return std::nullopt;
  const double pA = static_cast<double>(kA) / static_cast<double>(nA);
  const double pB = static_cast<double>(kB) / static_cast<double>(nB);
  const Interval a = WilsonInterval(kA, nA, confidence);
  const Interval b = WilsonInterval(kB, nB, confidence);
  const double d = pB - pA;
  // The ends are paired crosswise: the difference is lowest where B is low and A is high, and
  // highest the other way round.
  return Interval{d - std::hypot(pB - b.low, a.high - pA), d + std::hypot(b.high - pB, pA - a.low)};
}

Moments MomentsOf(const Histogram& histogram, double unit) {
  Moments m;
  m.count = histogram.count();
  if (m.count == 0)
    return m;
  double sum = 0.0;
  for (const auto& [value, times] : histogram.counts())
    sum += static_cast<double>(value) * unit * static_cast<double>(times);
  m.mean = sum / static_cast<double>(m.count);
  if (m.count < 2)
    return m;
  double squares = 0.0;
  for (const auto& [value, times] : histogram.counts()) {
    // Needs the finished mean, hence a second pass over the counts.
    const double off = static_cast<double>(value) * unit - m.mean;
    squares += off * off * static_cast<double>(times);
  }
  m.variance = squares / static_cast<double>(m.count - 1);
  return m;
}

std::optional<Interval> MeanDifference(const Moments& a, const Moments& b, double confidence) {
  if (a.count < 2 || b.count < 2)
    return std::nullopt;
  const double d = b.mean - a.mean;
  const double va = a.variance / static_cast<double>(a.count);
  const double vb = b.variance / static_cast<double>(b.count);
  const double spread = va + vb;
  // Without spread the degrees of freedom below would be 0 / 0.
  if (spread <= 0.0)
    return Interval{d, d};
  // Welch's formula: two sides of 100 games with equal variance give 198, and unequal spreads give
  // fewer.
  const double df =
      spread * spread /
      (va * va / static_cast<double>(a.count - 1) + vb * vb / static_cast<double>(b.count - 1));
  const double half = StudentTQuantile(TwoSided(confidence), df) * std::sqrt(spread);
  return Interval{d - half, d + half};
}

} // namespace game

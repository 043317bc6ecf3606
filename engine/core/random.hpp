#pragma once
#include <cstdint>

namespace engine {

// The one seeded generator behind every draw of the game, so that a run is repeatable.
class Random {
public:
  explicit Random(uint64_t seed = 1) { Seed(seed); }
  void Seed(uint64_t seed);
  uint64_t seed() const { return seed_; }
  // Integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
  int Range(int minInclusive, int maxExclusive);
  // Float in [minInclusive, maxInclusive].
  float Range(float minInclusive, float maxInclusive);
  float Value(); // [0, 1)
  uint64_t NextU64();

private:
  uint64_t seed_ = 0;
  uint64_t state_[4] = {};
};

} // namespace engine

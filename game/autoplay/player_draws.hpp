#pragma once
// The automatic players' own random draws (splitmix64), apart from the game's random sequence:
// a bot's or the chaos player's choices never change what the game itself rolls.
#include <cstdint>

namespace game {

// The next draw of `state`, uniform in [0, 1).
inline double NextPlayerDraw(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  return static_cast<double>(z >> 11) * 0x1.0p-53;
}

} // namespace game

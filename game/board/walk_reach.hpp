#pragma once
// How close the piece must come to the next tile for a step to count as done.

namespace game {

inline constexpr float kForwardReach = 1.7f;
inline constexpr float kBackwardReach = 1.8f;

} // namespace game

/*
 * Counts each request, then passes positive durations on in milliseconds.
 */
#include "engine/input/haptics.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

void Haptics::Vibrate(float seconds) {
  ++vibrations_;
  // The negated comparison also turns away NaN.
  if (device_ == nullptr || !(seconds > 0.0f))
    return;
  // 0.0002 s rounds to 0 and is raised to 1.
  const int ms = std::clamp(static_cast<int>(std::lround(seconds * 1000.0f)), 1, 1000);
  device_->Vibrate(ms);
}

} // namespace engine

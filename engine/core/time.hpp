#pragma once
#include <cstdint>

namespace engine {

// The engine's clocks. `time` and `deltaTime` are scaled by `timeScale`; the unscaled pair is
// not. Physics runs in fixed steps of `fixedDeltaTime` of scaled time.
struct Time {
  double time = 0.0;
  double unscaledTime = 0.0;
  float deltaTime = 0.0f;
  float unscaledDeltaTime = 0.0f;
  float timeScale = 1.0f;
  float fixedDeltaTime = 0.02f;
  uint64_t frameCount = 0;
  double fixedTime = 0.0; // scaled time covered by physics steps so far
};

} // namespace engine

/*
 * Steps the engine by one fixed frame time, without waiting for real time.
 */
#include "platform/headless/headless_platform.hpp"

#include <cmath>

#include "engine/core/engine.hpp"

namespace platform {

HeadlessPlatform::HeadlessPlatform(engine::Engine& engine, double frameTime)
    : engine_(engine), frameTime_(frameTime) {
  engine_.audio.SetBackend(&audio_);
}

HeadlessPlatform::~HeadlessPlatform() {
  // A backend set by someone else since then stays in place.
  if (engine_.audio.backend() == &audio_)
    engine_.audio.SetBackend(nullptr);
}

bool HeadlessPlatform::RunUntil(const std::function<bool()>& done, double maxSeconds) {
  const double end = engine_.time.unscaledTime + maxSeconds;
  while (engine_.time.unscaledTime < end) {
    if (done && done())
      return true;
    engine_.Step(frameTime_);
  }
  // Asked again, since the last step may have met the condition.
  return done && done();
}

void HeadlessPlatform::RunFor(double seconds) {
  // Rounded to whole frames: 0.11 s at 1/45 is 4.95, so 5.
  const int frames = static_cast<int>(std::lround(seconds / frameTime_));
  for (int i = 0; i < frames; ++i)
    engine_.Step(frameTime_);
}

} // namespace platform

/*
 * Supplies the engine's vibration device: in the browser a thin class that passes the duration to
 * a JavaScript function, elsewhere a null pointer.
 */
#include "platform/glfw/device_haptics.hpp"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace platform::glfw {

#ifdef __EMSCRIPTEN__

namespace {

// clang-format off
EM_JS(void, VibrateNavigator, (int ms), {
  if (typeof navigator !== 'undefined' && typeof navigator.vibrate === 'function')
    navigator.vibrate(ms);
});
// clang-format on

class BrowserHaptics : public engine::HapticDevice {
public:
  // The script looks for navigator.vibrate on each call, so a browser without it does nothing.
  void Vibrate(int milliseconds) override { VibrateNavigator(milliseconds); }
};

} // namespace

std::unique_ptr<engine::HapticDevice> MakeDeviceHaptics() {
  return std::make_unique<BrowserHaptics>();
}

#else

std::unique_ptr<engine::HapticDevice> MakeDeviceHaptics() {
  return nullptr;
}

#endif

} // namespace platform::glfw

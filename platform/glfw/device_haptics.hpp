#pragma once
// The vibration motor the window's platform reaches: navigator.vibrate in the browser (where
// the device has one and the page may use it), none on the desktop.
#include <memory>

#include "engine/input/haptics.hpp"

namespace platform::glfw {

// The browser's vibration; null where the platform has none (the desktop).
std::unique_ptr<engine::HapticDevice> MakeDeviceHaptics();

} // namespace platform::glfw

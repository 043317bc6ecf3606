#pragma once
// Short vibrations of the device, where it has a motor and the platform can reach it (the
// browser on a phone). The engine only holds the platform's device: without one (desktop,
// headless) a vibration does nothing, and the game never needs to ask which it is.
//
//   engine.haptics.Vibrate(0.03f);
#include <memory>

namespace engine {

class HapticDevice {
public:
  virtual ~HapticDevice() = default;
  // Starts a vibration of `milliseconds` (1 or more); returns at once.
  virtual void Vibrate(int milliseconds) = 0;
};

class Haptics {
public:
  // The platform's device; null for none.
  void SetDevice(std::unique_ptr<HapticDevice> device) { device_ = std::move(device); }
  bool hasDevice() const { return device_ != nullptr; }
  // A vibration of `seconds` (at least a millisecond, at most one second): shorter ones are
  // felt as a tap; longer ones are cut to a second, never a buzz that goes on.
  void Vibrate(float seconds);
  int vibrations() const { return vibrations_; } // asked for, with or without a device

private:
  std::unique_ptr<HapticDevice> device_;
  int vibrations_ = 0;
};

} // namespace engine

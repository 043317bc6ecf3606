#pragma once
#include "engine/ui/ui_elements.hpp"

namespace game {

// Binds a volume slider of a scene's settings screen to the registered sound manager. The
// manager outlives the scene and keeps its sliders as self-clearing references, so it never
// holds a slider of an unloaded scene.
struct VolumeSliderBinding {
  enum class Kind { GameVolume, Music };

  // Binds the slider's value change to the registered manager's controller. Call once
  // while building the scene.
  static void Attach(engine::Slider& slider, Kind kind);
};

} // namespace game

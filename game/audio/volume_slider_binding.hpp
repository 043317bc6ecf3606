#pragma once
#include "engine/core/component.hpp"
#include "engine/ui/ui_elements.hpp"

namespace game {

// Sits on a volume slider of a scene's settings screen. The registered sound manager outlives
// the scene, so the binding hands the slider to it while the scene lives and takes it back
// when the scene goes: the manager never keeps a slider of an unloaded scene.
class VolumeSliderBinding : public engine::Component {
public:
  enum class Kind { GameVolume, Music };
  Kind kind = Kind::GameVolume;
  engine::Slider* slider = nullptr;

  // Binds the slider's value change to the registered manager's controller. Call once
  // while building the scene.
  static VolumeSliderBinding& Attach(engine::Slider& slider, Kind kind);

  void OnDestroy() override;
};

} // namespace game

#pragma once
#include "engine/core/component.hpp"
#include "engine/ui/ui_elements.hpp"

namespace game {

// Binds a volume slider of a scene's settings screen to the registered sound manager, and sits
// on the root of the slider's scene objects. The manager outlives the scene, so when the scene
// goes the binding takes the slider back: the manager never keeps a slider of an unloaded scene.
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

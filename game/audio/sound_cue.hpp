#pragma once
// Plays one of the registered sound manager's sounds when its object first shows: the ending's
// fanfare as its screen opens.
#include "engine/core/component.hpp"

namespace game {

class SoundCue : public engine::Component {
public:
  void (*play)() = nullptr; // e.g. PlayEndingSound

  void Start() override;
};

} // namespace game

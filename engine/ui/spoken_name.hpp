#pragma once
// What a screen reader calls an object that shows no words of its own, marked on the object
// (the platform knows no names):
// - on a button drawn as a picture (a gear, a house): the button's caption;
// - on a text that is a readout of the display (coins, energy, the level): the readout's name,
//   read as "<name>: <text>" wherever the text shows (`readout` set);
// - on a thing of the 3D scene that a key taps (the object of a Space shortcut): the caption of
//   the page button that taps it.
//
//   coinsText.gameObject().AddComponent<engine::SpokenName>("Coins", true);
#include <string>
#include <utility>

#include "engine/core/component.hpp"

namespace engine {

class SpokenName : public Component {
public:
  SpokenName() = default;
  explicit SpokenName(std::string n, bool isReadout = false)
      : name(std::move(n)), readout(isReadout) {}

  std::string name;
  bool readout = false;
};

} // namespace engine

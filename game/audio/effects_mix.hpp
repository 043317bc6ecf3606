#pragma once
// The effects share their headroom: while several effect sources sound at once (a reward still
// ringing as the die is thrown, a click over a sting), all of them are turned down together,
// just enough that the peaks of what they play add up to no more than the highest of them
// alone: together they stay under the mix's ceiling as one does (a soft click takes little of
// a sting's room, a second full effect half of it). The sources are turned down in the frame
// another one starts, and back up over a few tenths of a second once they fit again.
#include <array>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace engine {
class AudioSource;
}

namespace game {

class EffectsMix : public engine::Component {
public:
  static constexpr size_t kMostSources = 8;
  float gain = 1.0f;             // each source's own, alone
  float recoverySeconds = 0.35f; // from a share back to the whole

  // Adds a source to the shared headroom (it takes `gain` from then on); a source destroyed
  // later leaves by itself. Past kMostSources, false.
  bool Add(engine::AudioSource& source);

  // Runs after every Update, where plays start.
  void LateUpdate() override;

private:
  std::array<engine::Ref<engine::AudioSource>, kMostSources> sources_;
};

// Adds `source` to the effects mix of the registered sound manager, if there is one.
void ShareEffectsHeadroom(engine::AudioSource& source);

} // namespace game

#pragma once
// A whole game from the first launch, played by the bot in simulated time, with every sound it
// asks for heard by the measuring mixer (each source's level times the listener's volume as
// they stood at each instant): what a player hears, ready to be measured.
#include <algorithm>
#include <string_view>

#include "engine/audio/audio_system.hpp"
#include "engine/log/log.hpp"
#include "game/autoplay/autoplay_session.hpp"
#include "game/content/level_content.hpp"
#include "game/scenes/scene_registry.hpp"
#include "platform/headless/mixing_audio.hpp"
#include "services/service_settings.hpp"
#include "tests/support/game_harness.hpp"
#include "tests/support/gameplay_fixture.hpp"

namespace sound_testing {

inline constexpr int kMixRate = 44100;

class MixedPlay {
public:
  explicit MixedPlay(
      const game::GameContent& content = testing_support::GamePlayFixture::AssetContent()) {
    h.engine().log.SetEchoToStderr(false);
    h.engine().audio.SetBackend(&mixer);
    services::ServiceSettings services;
    services.eventsInMemoryOnly = true;
    services.adNetwork = game::FastAdNetwork(services.adNetwork);
    game::PrepareUnattendedGame(h.engine(), services, content, game::FrontEndSettings{});
  }
  // The scene is torn down after the mixer is gone: it must not reach it then.
  ~MixedPlay() { h.engine().audio.SetBackend(nullptr); }
  MixedPlay(const MixedPlay&) = delete;
  MixedPlay& operator=(const MixedPlay&) = delete;

  // Plays with `options` (its frame time is the harness's) up to its end or its time limit.
  game::AutoplayResult Play(game::AutoplayOptions options) {
    options.frameTime = h.frameTime();
    return game::RunAutoplay(h.engine(), options, [](const game::TranscriptEvent&) {});
  }

  // When `clip` first played, in unscaled seconds; -1 if it never did.
  double FirstPlayOf(std::string_view clip) {
    for (const engine::PlayedSound& p : h.engine().audio.played()) {
      if (p.clip == clip)
        return p.time;
    }
    return -1.0;
  }

  testing_support::GameHarness h;
  platform::MixingAudio mixer{h.engine().time};
};

} // namespace sound_testing

// The sounds of winning, as a player meets them: a whole game of one level, played by the bot
// from the first launch. Winning the level plays the sting, and the ending that follows plays
// the fanfare, each once and in that order, on the effects' source, each louder over its length
// than the music it plays over (a click of the player's in its first moments included).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/audio_source.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/log/log.hpp"
#include "game/audio/sound_manager.hpp"
#include "game/autoplay/autoplay_session.hpp"
#include "game/content/level_content.hpp"
#include "game/scenes/scene_registry.hpp"
#include "platform/headless/mixing_audio.hpp"
#include "services/service_settings.hpp"
#include "tests/support/game_harness.hpp"
#include "tests/support/gameplay_fixture.hpp"

namespace {

TEST(GameSounds, WinningTheLastLevelPlaysTheStingThenTheEndingsFanfare) {
  testing_support::GameHarness h;
  h.engine().log.SetEchoToStderr(false);
  platform::MixingAudio mixer(h.engine().time);
  h.engine().audio.SetBackend(&mixer);
  struct Unplug {
    engine::Engine& engine;
    ~Unplug() { engine.audio.SetBackend(nullptr); }
  } unplug{h.engine()};
  game::GameContent content = testing_support::GamePlayFixture::AssetContent();
  content.levels.resize(1);
  services::ServiceSettings services;
  services.eventsInMemoryOnly = true;
  services.adNetwork = game::FastAdNetwork(services.adNetwork);
  game::PrepareUnattendedGame(h.engine(), services, content, game::FrontEndSettings{});
  game::AutoplayOptions autoplay;
  autoplay.frameTime = h.frameTime();
  const game::AutoplayResult run = game::RunAutoplay(h.engine(), autoplay, nullptr);
  ASSERT_TRUE(run.completed) << run.failure;
  h.StepSeconds(5.0); // the ending's screen stays up: its fanfare plays out

  std::vector<engine::PlayedSound> wins;
  for (const engine::PlayedSound& p : h.engine().audio.played()) {
    if (p.clip == "level_won" || p.clip == "ending_fanfare")
      wins.push_back(p);
  }
  ASSERT_EQ(wins.size(), 2u) << "the sting and the fanfare, once each";
  EXPECT_EQ(wins[0].clip, "level_won");
  EXPECT_EQ(wins[1].clip, "ending_fanfare");
  const engine::AudioSource* effects = game::SoundManager::soundManager->audioSource;
  for (const engine::PlayedSound& p : wins) {
    EXPECT_EQ(p.source, effects->gameObject().name()) << p.clip;
    const auto music = game::SoundManager::soundManager->musicAudio;
    const double end = p.time + (p.clip == "level_won" ? 1.6 : 4.2); // as long as it rings
    const std::vector<float> itself = mixer.Mix(
        p.time, end, 44100, [effects](const engine::AudioSource& s) { return &s == effects; });
    const std::vector<float> under = mixer.Mix(
        p.time, end, 44100, [music](const engine::AudioSource& s) { return &s == music; });
    double sound = 0.0;
    double musicOnly = 0.0;
    for (size_t i = 0; i < itself.size(); ++i) {
      sound += static_cast<double>(itself[i]) * itself[i];
      musicOnly += static_cast<double>(under[i]) * under[i];
    }
    EXPECT_GT(10.0 * std::log10(sound / std::max(musicOnly, 1e-12)), 3.0)
        << p.clip << " is not heard over the music";
  }
}

} // namespace

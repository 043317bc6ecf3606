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
#include "game/audio/sound_manager.hpp"
#include "tests/game/audio/mixed_play.hpp"
#include "tests/support/gameplay_fixture.hpp"

namespace {

TEST(GameSounds, WinningTheLastLevelPlaysTheStingThenTheEndingsFanfare) {
  game::GameContent content = testing_support::GamePlayFixture::AssetContent();
  content.levels.resize(1);
  sound_testing::MixedPlay play(content);
  const game::AutoplayResult run = play.Play(game::AutoplayOptions{});
  ASSERT_TRUE(run.completed) << run.failure;
  play.h.StepSeconds(5.0); // the ending's screen stays up: its fanfare plays out

  std::vector<engine::PlayedSound> wins;
  for (const engine::PlayedSound& p : play.h.engine().audio.played()) {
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
    const std::vector<float> itself =
        play.mixer.Mix(p.time, end, sound_testing::kMixRate,
                       [effects](const engine::AudioSource& s) { return &s == effects; });
    const std::vector<float> under =
        play.mixer.Mix(p.time, end, sound_testing::kMixRate,
                       [music](const engine::AudioSource& s) { return &s == music; });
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

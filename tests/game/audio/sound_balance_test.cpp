// The game as a player hears it at the default volumes: the bot plays from the first launch,
// every sound it asks for is mixed as the output would mix it (each source's volume times the
// listener's, as they were set at each instant), and a minute of play from the first roll is
// measured. Run this test alone to see the figures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/audio/audio_source.hpp"
#include "game/audio/sound_manager.hpp"
#include "tests/game/audio/mixed_play.hpp"

namespace {

using sound_testing::kMixRate;
constexpr double kMinute = 60.0;
// Stretches of 50 ms in which the effects sound at all count as "while they sound".
constexpr double kBlockSeconds = 0.05;
constexpr double kSilentBelowDb = -70.0;

double Db(double amplitude) {
  return 20.0 * std::log10(std::max(amplitude, 1e-9));
}

double Rms(const std::vector<float>& s, size_t first, size_t count) {
  double sum = 0.0;
  for (size_t i = first; i < first + count && i < s.size(); ++i)
    sum += static_cast<double>(s[i]) * s[i];
  return std::sqrt(sum / static_cast<double>(std::max<size_t>(count, 1)));
}

struct Loudness {
  double rmsDb;      // over the whole stretch
  double soundingDb; // over the 50 ms blocks that are not silent
  double peakDb;
  double soundingShare; // of the stretch
};

Loudness Measure(const std::vector<float>& s) {
  const auto block = static_cast<size_t>(kBlockSeconds * kMixRate);
  double sum = 0.0;
  size_t sounding = 0;
  float peak = 0.0f;
  for (size_t first = 0; first + block <= s.size(); first += block) {
    const double rms = Rms(s, first, block);
    if (Db(rms) > kSilentBelowDb) {
      sum += rms * rms * static_cast<double>(block);
      sounding += block;
    }
  }
  for (float v : s)
    peak = std::max(peak, std::abs(v));
  return {Db(Rms(s, 0, s.size())),
          Db(std::sqrt(sum / static_cast<double>(std::max<size_t>(sounding, 1)))), Db(peak),
          static_cast<double>(sounding) / static_cast<double>(std::max<size_t>(s.size(), 1))};
}

TEST(SoundBalance, MusicSitsWithinTenDecibelsUnderTheEffectsAtTheDefaultVolumes) {
  sound_testing::MixedPlay play;
  game::AutoplayOptions autoplay;
  autoplay.maxGameSeconds = 150.0; // the start, the menu and more than a minute of play
  (void)play.Play(autoplay);
  const double firstRoll = play.FirstPlayOf("dice_roll");
  ASSERT_GE(firstRoll, 0.0) << "no roll in the run";
  ASSERT_GE(play.h.engine().time.unscaledTime, firstRoll + kMinute);
  ASSERT_NE(game::SoundManager::soundManager, nullptr);
  const engine::AudioSource* music = game::SoundManager::soundManager->musicAudio;
  const auto musicMix =
      play.mixer.Mix(firstRoll, firstRoll + kMinute, kMixRate,
                     [music](const engine::AudioSource& s) { return &s == music; });
  const auto effectsMix =
      play.mixer.Mix(firstRoll, firstRoll + kMinute, kMixRate,
                     [music](const engine::AudioSource& s) { return &s != music; });
  const Loudness m = Measure(musicMix);
  const Loudness e = Measure(effectsMix);
  std::printf("a minute of play from the first roll, mono mix at %d Hz, in dBFS:\n"
              "  music:   RMS %.1f, peak %.1f\n"
              "  effects: RMS while they sound %.1f (%.0f %% of the minute), RMS over the minute "
              "%.1f, peak %.1f\n"
              "  music is %.1f dB under the effects while they sound\n",
              kMixRate, m.rmsDb, m.peakDb, e.soundingDb, 100.0 * e.soundingShare, e.rmsDb, e.peakDb,
              e.soundingDb - m.rmsDb);
  EXPECT_GT(e.soundingShare, 0.05) << "hardly any effects played";
  EXPECT_LE(m.rmsDb, e.soundingDb) << "the music drowns the effects";
  EXPECT_GE(m.rmsDb, e.soundingDb - 10.0) << "the music is lost under the effects";
  EXPECT_LT(std::max(m.peakDb, e.peakDb), 0.0) << "the mix clips";
}

} // namespace

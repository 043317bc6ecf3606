// The game as a phone player hears it at the default volumes, measured as broadcasters and
// app stores do (EBU R128: K-weighted, gated integrated loudness, true peak), by libebur128.
// The bot plays from the first launch; every sound it asks for is mixed as the output would
// mix it, and two minutes of play from the first roll are measured: the whole mix, the effects
// alone and the music alone. Run this test alone to see the figures.
#include <gtest/gtest.h>

#include <ebur128.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/audio/audio_source.hpp"
#include "game/audio/sound_manager.hpp"
#include "tests/game/audio/mixed_play.hpp"

namespace {

using sound_testing::kMixRate;
constexpr double kTwoMinutes = 120.0;

struct R128 {
  double integratedLufs;
  double truePeakDb;
};

R128 Measure(const std::vector<float>& mono) {
  std::unique_ptr<ebur128_state, void (*)(ebur128_state*)> meter(
      ebur128_init(1, kMixRate, EBUR128_MODE_I | EBUR128_MODE_TRUE_PEAK),
      [](ebur128_state* s) { ebur128_destroy(&s); });
  EXPECT_NE(meter, nullptr);
  EXPECT_EQ(ebur128_add_frames_float(meter.get(), mono.data(), mono.size()), EBUR128_SUCCESS);
  double lufs = -HUGE_VAL;
  double peak = 0.0;
  ebur128_loudness_global(meter.get(), &lufs);
  ebur128_true_peak(meter.get(), 0, &peak);
  return {lufs, 20.0 * std::log10(std::max(peak, 1e-9))};
}

struct Mixes {
  std::vector<float> all, effects, music;
};

// Two minutes of the bot's play from its first roll, at the volumes a first launch stores.
Mixes TwoMinutesOfPlay(std::uint64_t seed) {
  sound_testing::MixedPlay play;
  game::AutoplayOptions autoplay;
  autoplay.seed = seed;
  autoplay.maxGameSeconds = 240.0; // the start, the menu and more than two minutes of play
  (void)play.Play(autoplay);
  const double firstRoll = play.FirstPlayOf("dice_roll");
  Mixes m;
  if (firstRoll < 0.0 || play.h.engine().time.unscaledTime < firstRoll + kTwoMinutes) {
    ADD_FAILURE() << "the bot did not play two minutes from a first roll";
    return m;
  }
  const engine::AudioSource* music = game::SoundManager::soundManager->musicAudio;
  auto mix = [&](auto include) {
    return play.mixer.Mix(firstRoll, firstRoll + kTwoMinutes, kMixRate, include);
  };
  m.all = mix([](const engine::AudioSource&) { return true; });
  m.effects = mix([music](const engine::AudioSource& s) { return &s != music; });
  m.music = mix([music](const engine::AudioSource& s) { return &s == music; });
  return m;
}

// Measures two minutes of the bot's play with `seed` against the mix's goals.
void ExpectMixedForPhones(std::uint64_t seed) {
  SCOPED_TRACE(testing::Message() << "seed " << seed);
  const Mixes m = TwoMinutesOfPlay(seed);
  ASSERT_FALSE(m.all.empty());
  const R128 all = Measure(m.all);
  const R128 effects = Measure(m.effects);
  const R128 music = Measure(m.music);
  std::printf("seed %d, two minutes of play from the first roll (EBU R128, libebur128):\n"
              "  the mix:      %.1f LUFS integrated, true peak %.1f dBTP\n"
              "  effects only: %.1f LUFS integrated, true peak %.1f dBTP\n"
              "  music only:   %.1f LUFS integrated, true peak %.1f dBTP\n"
              "  the music is %.1f LU under the effects\n",
              static_cast<int>(seed), all.integratedLufs, all.truePeakDb, effects.integratedLufs,
              effects.truePeakDb, music.integratedLufs, music.truePeakDb,
              effects.integratedLufs - music.integratedLufs);
  // Phone games are mastered to about -16 LUFS; the game sits within 2 LU of it at the least.
  EXPECT_GE(all.integratedLufs, -18.0) << "too quiet for a phone";
  EXPECT_LE(all.integratedLufs, -13.0) << "louder than phone games are mastered";
  EXPECT_LE(effects.truePeakDb, -1.0) << "the effects' peaks reach past -1 dBTP";
  EXPECT_LE(all.truePeakDb, -1.0) << "the mix's peaks reach past -1 dBTP";
  // About 6 dB under the effects: heard, never in the way.
  EXPECT_GE(effects.integratedLufs - music.integratedLufs, 4.0) << "the music crowds the effects";
  EXPECT_LE(effects.integratedLufs - music.integratedLufs, 8.0) << "the music is lost";
}

// Seed 3 throws the die while a hint's reward still rings: two effects at once.
TEST(Loudness, TwoMinutesOfPlayMeasureMinusSixteenLufsWithTheMusicUnderTheEffects) {
  for (std::uint64_t seed : {1u, 3u})
    ExpectMixedForPhones(seed);
}

} // namespace

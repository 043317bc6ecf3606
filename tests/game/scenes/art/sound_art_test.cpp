#include "game/scenes/art/sound_art.hpp"

#include <gtest/gtest.h>

#include <ebur128.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <span>

#include "game/scenes/scene_art.hpp"

namespace {

using game::scene_art::SoundKind;
using game::scene_art::Synthesize;
using game::scene_art::SynthesizeMusicStretch;

float Rms(const std::vector<float>& s) {
  double sum = 0.0;
  for (float v : s)
    sum += static_cast<double>(v) * v;
  return static_cast<float>(std::sqrt(sum / std::max<size_t>(1, s.size())));
}

TEST(SoundArt, EverySoundIsAudibleWithinRangeAndAsLongAsItsClip) {
  const struct {
    SoundKind kind;
    float seconds;
  } cases[] = {{SoundKind::Dice, 0.8f},   {SoundKind::Reward, 1.2f}, {SoundKind::Punishment, 1.2f},
               {SoundKind::Clue, 0.9f},   {SoundKind::Click, 0.12f}, {SoundKind::LevelWon, 1.6f},
               {SoundKind::Ending, 4.2f}, {SoundKind::Music, 9.6f}};
  for (const auto& c : cases) {
    const std::vector<float> s = Synthesize(c.kind, 22050, c.seconds);
    EXPECT_EQ(s.size(), static_cast<size_t>(c.seconds * 22050)) << static_cast<int>(c.kind);
    EXPECT_GT(Rms(s), 0.01f) << static_cast<int>(c.kind);
    EXPECT_TRUE(std::all_of(s.begin(), s.end(), [](float v) { return v >= -1.0f && v <= 1.0f; }));
  }
}

TEST(SoundArt, SoundsAreTheSameEveryRunAndDifferByKind) {
  EXPECT_EQ(Synthesize(SoundKind::Dice, 22050, 0.8f), Synthesize(SoundKind::Dice, 22050, 0.8f));
  EXPECT_NE(Synthesize(SoundKind::Reward, 22050, 0.8f), Synthesize(SoundKind::Clue, 22050, 0.8f));
}

// A loop that cut off the notes still ringing at its end would click at the seam: those tails
// come back in at the start instead. Every note of the track itself starts from silence, so
// the very first samples are the tails alone.
TEST(SoundArt, MusicNotesRingOnAcrossTheLoopPoint) {
  const std::vector<float> s = Synthesize(SoundKind::Music, 22050, 9.6f);
  EXPECT_GT(std::abs(s[0]) + std::abs(s[1]) + std::abs(s[2]), 0.01f);
}

// Played round and round, the last sample runs into the first as smoothly as the track's own
// samples run into each other: no click at the seam.
TEST(SoundArt, MusicLoopsWithoutAClick) {
  const std::vector<float> s = Synthesize(SoundKind::Music, 22050, 32.0f);
  std::vector<float> steps;
  for (size_t i = 0; i + 1 < s.size(); ++i)
    steps.push_back(std::abs(s[i + 1] - s[i]));
  std::nth_element(steps.begin(), steps.begin() + steps.size() / 2, steps.end());
  EXPECT_LE(std::abs(s.front() - s.back()), steps[steps.size() / 2]);
}

// The music is brought to one loudness and holds it: no bar of the loop is much quieter or
// louder than the others, and its peaks stay far under full scale (it plays under effects).
TEST(SoundArt, MusicHoldsASteadyLoudnessUnderFullScale) {
  const std::vector<float> s = Synthesize(SoundKind::Music, 22050, 32.0f);
  const float whole = Rms(s);
  EXPECT_NEAR(20.0f * std::log10(whole), -18.4f, 1.0f);
  const size_t bar = s.size() / 16;
  for (size_t b = 0; b < 16; ++b) {
    const std::vector<float> part(s.begin() + static_cast<std::ptrdiff_t>(b * bar),
                                  s.begin() + static_cast<std::ptrdiff_t>((b + 1) * bar));
    EXPECT_NEAR(20.0f * std::log10(Rms(part) / whole), 0.0f, 3.0f) << "bar " << b;
  }
  EXPECT_LT(*std::max_element(s.begin(), s.end()), 0.35f);
  EXPECT_GT(*std::min_element(s.begin(), s.end()), -0.35f);
}

// The music is made a stretch at a time between frames (its whole would hold up a browser's
// first frames): stretches of any size, one after the other, make the same track, seam notes
// and all, and the last one stops at the track's end.
TEST(SoundArt, MusicMadeStretchByStretchIsTheWholeTrack) {
  const std::vector<float> whole = Synthesize(SoundKind::Music, 22050, 16.0f);
  std::vector<float> joined;
  size_t next = 0;
  for (size_t size : {1u, 777u, 22050u, 4096u, 100000u, 1000000u}) {
    const std::vector<float> part = SynthesizeMusicStretch(22050, 16.0f, next, size);
    joined.insert(joined.end(), part.begin(), part.end());
    next += part.size();
  }
  ASSERT_EQ(joined.size(), whole.size());
  float worst = 0.0f;
  for (size_t i = 0; i < whole.size(); ++i)
    worst = std::max(worst, std::abs(joined[i] - whole[i]));
  EXPECT_LT(worst, 1e-4f) << "the stretches do not join into the track";
  EXPECT_TRUE(SynthesizeMusicStretch(22050, 16.0f, whole.size(), 100).empty());
  std::vector<float> out(300, 9.0f);
  game::scene_art::StretchSynthesizerOf(SoundKind::Music)(16.0f, 22050, 1000, std::span(out));
  EXPECT_EQ(out, std::vector<float>(whole.begin() + 1000, whole.begin() + 1300));
  EXPECT_EQ(game::scene_art::StretchSynthesizerOf(SoundKind::Dice), nullptr);
}

struct Measured {
  double momentaryMaxLufs;
  double truePeakDb;
};

// The loudest 400 ms and the highest peak between samples, as EBU R128 meters read them.
Measured MeasureR128(std::vector<float> s, int rate) {
  s.resize(s.size() + static_cast<size_t>(rate / 2), 0.0f); // the last window fills with silence
  std::unique_ptr<ebur128_state, void (*)(ebur128_state*)> meter(
      ebur128_init(1, static_cast<unsigned long>(rate), EBUR128_MODE_M | EBUR128_MODE_TRUE_PEAK),
      [](ebur128_state* m) { ebur128_destroy(&m); });
  const auto step = static_cast<size_t>(rate / 20);
  double loudest = -HUGE_VAL;
  for (size_t i = 0; i + step <= s.size(); i += step) {
    ebur128_add_frames_float(meter.get(), s.data() + i, step);
    double m = -HUGE_VAL;
    ebur128_loudness_momentary(meter.get(), &m);
    loudest = std::max(loudest, m);
  }
  double peak = 0.0;
  ebur128_true_peak(meter.get(), 0, &peak);
  return {loudest, 20.0 * std::log10(std::max(peak, 1e-9))};
}

// Every effect of the game reaches about one loudness, so none jumps out of the others, and
// keeps its peaks (between samples too) 5 dB under full scale, room for the music and a click
// under it; the click is a touch, well under them.
TEST(SoundArt, EveryEffectReachesOneLoudnessUnderOneCeiling) {
  const struct {
    SoundKind kind;
    float seconds;
  } effects[] = {{SoundKind::Dice, 1.0f},       {SoundKind::Reward, 1.2f},
                 {SoundKind::Punishment, 1.2f}, {SoundKind::Clue, 0.9f},
                 {SoundKind::LevelWon, 1.6f},   {SoundKind::Ending, 4.2f}};
  for (const auto& e : effects) {
    const std::vector<float> s = Synthesize(e.kind, 44100, e.seconds);
    float peak = 0.0f;
    for (float v : s)
      peak = std::max(peak, std::abs(v));
    EXPECT_LE(peak, game::scene_art::PeakOf(e.kind) + 1e-6f) << "higher than it says";
    EXPECT_GE(peak, 0.8f * game::scene_art::PeakOf(e.kind)) << "far lower than it says";
    const Measured m = MeasureR128(s, 44100);
    EXPECT_NEAR(m.momentaryMaxLufs, -12.8, 2.5) << static_cast<int>(e.kind);
    EXPECT_LE(m.truePeakDb, -4.9) << static_cast<int>(e.kind);
    EXPECT_GE(m.truePeakDb, -6.0) << static_cast<int>(e.kind)
                                  << " is held down further than the rest";
  }
  const Measured click = MeasureR128(Synthesize(SoundKind::Click, 44100, 0.12f), 44100);
  EXPECT_LE(click.truePeakDb, -12.0);
  EXPECT_GT(click.momentaryMaxLufs, -45.0) << "the click is not heard";
}

TEST(SoundArt, OutlandishLengthsAndRatesAreKeptSane) {
  EXPECT_EQ(Synthesize(SoundKind::Click, 1, 0.1f).size(), static_cast<size_t>(0.1f * 8000));
  EXPECT_EQ(Synthesize(SoundKind::Click, 22050, -5.0f).size(), static_cast<size_t>(0.02f * 22050));
}

// A clip carries its sound as a synthesizer, keeps the name the play log shows, and the music
// is made at a lower rate.
TEST(SoundArt, AClipSoundsLikeItsKindWhateverItsName) {
  const auto roll = game::scene_art::Clip(SoundKind::Dice, "dice_roll", 1.0f);
  EXPECT_EQ(roll->name, "dice_roll");
  ASSERT_NE(roll->synthesize, nullptr);
  EXPECT_TRUE(roll->samples.empty()) << "nothing is made until a backend plays it";
  EXPECT_EQ(roll->synthesize(1.0f, 22050), Synthesize(SoundKind::Dice, 22050, 1.0f));
  EXPECT_NE(game::scene_art::Clip(SoundKind::Click, "dice_roll", 1.0f)->synthesize,
            roll->synthesize);
  const auto music = game::scene_art::Clip(SoundKind::Music, "music", 32.0f);
  EXPECT_EQ(music->sampleRate, 22050);
  EXPECT_EQ(music->synthesize, game::scene_art::SynthesizerOf(SoundKind::Music));
  EXPECT_EQ(music->synthesizeStretch, game::scene_art::StretchSynthesizerOf(SoundKind::Music));
  EXPECT_EQ(roll->synthesizeStretch, nullptr);
}

} // namespace

#include "game/scenes/art/sound_art.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/scenes/scene_art.hpp"

namespace {

using game::scene_art::SoundKind;
using game::scene_art::Synthesize;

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
  } cases[] = {{SoundKind::Dice, 0.8f}, {SoundKind::Reward, 1.2f}, {SoundKind::Punishment, 1.2f},
               {SoundKind::Clue, 0.9f}, {SoundKind::Click, 0.12f}, {SoundKind::Music, 9.6f}};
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
// louder than the others, and it never reaches full scale.
TEST(SoundArt, MusicHoldsASteadyLoudnessUnderFullScale) {
  const std::vector<float> s = Synthesize(SoundKind::Music, 22050, 32.0f);
  const float whole = Rms(s);
  EXPECT_NEAR(20.0f * std::log10(whole), -12.0f, 1.0f);
  const size_t bar = s.size() / 16;
  for (size_t b = 0; b < 16; ++b) {
    const std::vector<float> part(s.begin() + static_cast<std::ptrdiff_t>(b * bar),
                                  s.begin() + static_cast<std::ptrdiff_t>((b + 1) * bar));
    EXPECT_NEAR(20.0f * std::log10(Rms(part) / whole), 0.0f, 3.0f) << "bar " << b;
  }
  EXPECT_LT(*std::max_element(s.begin(), s.end()), 0.96f);
  EXPECT_GT(*std::min_element(s.begin(), s.end()), -0.96f);
}

// Every effect peaks at the same level, so none jumps out of the others.
TEST(SoundArt, EveryEffectPeaksAtOneLevel) {
  for (SoundKind kind : {SoundKind::Dice, SoundKind::Reward, SoundKind::Punishment, SoundKind::Clue,
                         SoundKind::Click}) {
    const std::vector<float> s = Synthesize(kind, 22050, 0.8f);
    float peak = 0.0f;
    for (float v : s)
      peak = std::max(peak, std::abs(v));
    EXPECT_NEAR(peak, 0.89f, 0.01f) << static_cast<int>(kind);
  }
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
}

} // namespace

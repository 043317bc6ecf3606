/*
 * Checks the two halves of the sound bank: KindOfClip, which picks a sound kind from a clip's
 * name, and Synthesize, which makes the samples for a kind, rate and length. The samples are
 * judged by count, loudness, range and repeatability rather than against stored sound.
 */
#include "platform/openal/sound_bank.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using platform::openal::KindOfClip;
using platform::openal::SoundKind;
using platform::openal::Synthesize;

TEST(SoundBank, ClipNamesPickTheirSound) {
  const struct {
    const char* name;
    SoundKind kind;
  } cases[] = {{"dice", SoundKind::Dice},          {"dice_roll", SoundKind::Dice},
               {"reward", SoundKind::Reward},      {"punishment", SoundKind::Punishment},
               {"clue", SoundKind::Clue},          {"click", SoundKind::Click},
               {"button_click", SoundKind::Click}, {"music", SoundKind::Music},
               {"wind", SoundKind::Other},         {"", SoundKind::Other}};
  for (const auto& c : cases)
    EXPECT_EQ(KindOfClip(c.name), c.kind) << c.name;
}

// Root mean square, a measure of loudness. Dividing by at least 1 gives 0 for an empty sound,
// which then fails the loudness check instead of producing a NaN.
float Rms(const std::vector<float>& s) {
  double sum = 0.0;
  for (float v : s)
    sum += static_cast<double>(v) * v;
  return static_cast<float>(std::sqrt(sum / std::max<size_t>(1, s.size())));
}

TEST(SoundBank, EverySoundIsAudibleWithinRangeAndAsLongAsItsClip) {
  const struct {
    SoundKind kind;
    float seconds;
  } cases[] = {{SoundKind::Dice, 0.8f}, {SoundKind::Reward, 1.2f}, {SoundKind::Punishment, 1.2f},
               {SoundKind::Clue, 0.9f}, {SoundKind::Click, 0.12f}, {SoundKind::Music, 9.6f},
               {SoundKind::Other, 0.3f}};
  for (const auto& c : cases) {
    const std::vector<float> s = Synthesize(c.kind, 22050, c.seconds);
    EXPECT_EQ(s.size(), static_cast<size_t>(c.seconds * 22050)) << static_cast<int>(c.kind);
    EXPECT_GT(Rms(s), 0.01f) << static_cast<int>(c.kind);
    EXPECT_TRUE(std::all_of(s.begin(), s.end(), [](float v) { return v >= -1.0f && v <= 1.0f; }));
  }
}

TEST(SoundBank, SoundsAreTheSameEveryRunAndDifferByKind) {
  // The vectors are compared sample by sample, so anything random in a sound has to repeat exactly
  // from call to call.
  EXPECT_EQ(Synthesize(SoundKind::Dice, 22050, 0.8f), Synthesize(SoundKind::Dice, 22050, 0.8f));
  EXPECT_NE(Synthesize(SoundKind::Reward, 22050, 0.8f), Synthesize(SoundKind::Clue, 22050, 0.8f));
}

// A loop that cut off the notes still ringing at its end would click at the seam: those tails
// come back in at the start instead. Every note of the track itself starts from silence, so
// the very first samples are the tails alone.
TEST(SoundBank, MusicNotesRingOnAcrossTheLoopPoint) {
  const std::vector<float> s = Synthesize(SoundKind::Music, 22050, 9.6f);
  // Three samples are added up, so a single one near a zero crossing does not fail the test.
  EXPECT_GT(std::abs(s[0]) + std::abs(s[1]) + std::abs(s[2]), 0.01f);
}

TEST(SoundBank, OutlandishLengthsAndRatesAreKeptSane) {
  // A rate of 1 is raised to 8000, so 0.1 s gives 800 samples.
  EXPECT_EQ(Synthesize(SoundKind::Click, 1, 0.1f).size(), static_cast<size_t>(0.1f * 8000));
  // A negative length is raised to 0.02 s, which is 441 samples at 22050.
  EXPECT_EQ(Synthesize(SoundKind::Click, 22050, -5.0f).size(), static_cast<size_t>(0.02f * 22050));
}

} // namespace

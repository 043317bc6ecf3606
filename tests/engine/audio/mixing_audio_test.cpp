// The measuring mixer hears what the output would: each clip from its start, at the source's
// volume times the listener's as they stood at each instant, until it ends, stops or is
// replaced; loops repeat.
#include "platform/headless/mixing_audio.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/audio/audio_source.hpp"
#include "tests/engine/engine_test_support.hpp"

namespace {

constexpr int kRate = 100; // a sample every 10 ms: easy to count

engine::AudioClipPtr Constant(float value, float seconds) {
  auto c = std::make_shared<engine::AudioClip>();
  c->name = "constant";
  c->length = seconds;
  c->sampleRate = kRate;
  c->samples.assign(static_cast<size_t>(seconds * kRate), value);
  return c;
}

struct Mixing {
  std::unique_ptr<engine::Engine> e = std::make_unique<engine_tests::QuietEngine>();
  platform::MixingAudio mixer{e->time};
  engine::AudioSource* source = nullptr;
  Mixing() {
    e->audio.SetBackend(&mixer);
    source = &e->CreateObject("Source").AddComponent<engine::AudioSource>();
  }
  ~Mixing() { e->audio.SetBackend(nullptr); }
  void StepTo(double seconds) {
    while (e->time.unscaledTime < seconds - 1e-9)
      e->Step(0.01);
  }
  std::vector<float> All(double from, double to) const {
    return mixer.Mix(from, to, kRate, [](const engine::AudioSource&) { return true; });
  }
};

TEST(MixingAudio, AClipSoundsAtTheSourceVolumeTimesTheListenersUntilItEnds) {
  Mixing m;
  m.e->audio.SetListenerVolume(0.5f);
  m.source->SetVolume(0.5f);
  m.source->clip = Constant(0.8f, 0.5f);
  m.source->Play();
  const double start = m.e->time.unscaledTime;
  m.StepTo(start + 0.3);
  m.e->audio.SetListenerVolume(1.0f); // from here on at twice the level
  const std::vector<float> mix = m.All(start, start + 1.0);
  EXPECT_FLOAT_EQ(mix[10], 0.2f);
  EXPECT_FLOAT_EQ(mix[40], 0.4f);
  EXPECT_FLOAT_EQ(mix[60], 0.0f); // the clip is over
}

TEST(MixingAudio, ALoopRepeatsUntilStoppedAndAReplayCutsOffTheLastPlay) {
  Mixing m;
  m.source->clip = Constant(0.5f, 0.2f);
  m.source->loop = true;
  m.source->Play();
  const double start = m.e->time.unscaledTime;
  m.StepTo(start + 0.7);
  m.source->Stop();
  std::vector<float> mix = m.All(start, start + 1.0);
  EXPECT_FLOAT_EQ(mix[65], 0.5f); // the fourth time round
  EXPECT_FLOAT_EQ(mix[75], 0.0f);

  m.source->loop = false;
  m.source->clip = Constant(0.25f, 1.0f);
  m.source->Play();
  const double second = m.e->time.unscaledTime;
  m.StepTo(second + 0.2);
  m.source->Play(); // from the start again: the two never sound together
  mix = m.All(second, second + 0.5);
  EXPECT_FLOAT_EQ(mix[10], 0.25f);
  EXPECT_FLOAT_EQ(mix[30], 0.25f);
}

TEST(MixingAudio, OnlyTheSourcesAskedForAreMixed) {
  Mixing m;
  auto& other = m.e->CreateObject("Other").AddComponent<engine::AudioSource>();
  m.source->clip = Constant(0.5f, 1.0f);
  other.clip = Constant(0.25f, 1.0f);
  m.source->Play();
  other.Play();
  const double start = m.e->time.unscaledTime;
  const engine::AudioSource* wanted = m.source;
  const auto mix = m.mixer.Mix(start, start + 0.5, kRate,
                               [wanted](const engine::AudioSource& s) { return &s == wanted; });
  EXPECT_FLOAT_EQ(mix[20], 0.5f);
  EXPECT_FLOAT_EQ(m.All(start, start + 0.5)[20], 0.75f);
}

} // namespace

// Effects that sound together share the headroom of one: the mix of two never peaks higher than
// either alone, the share is taken in the frame the second starts, and given back gradually
// once one sounds alone again.
#include "game/audio/effects_mix.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/audio_source.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "platform/headless/mixing_audio.hpp"
#include "tests/engine/engine_test_support.hpp"

namespace {

constexpr int kRate = 1000;

engine::AudioClipPtr Constant(float value, float seconds) {
  auto c = std::make_shared<engine::AudioClip>();
  c->name = "constant";
  c->length = seconds;
  c->sampleRate = kRate;
  c->samples.assign(static_cast<size_t>(seconds * kRate), value);
  return c;
}

// Plays its source in the next frame's Update, as the game's sounds start (a landing, a tap).
struct PlayNextFrame : engine::Component {
  engine::AudioSource* source = nullptr;
  bool due = false;
  void Update() override {
    if (due)
      source->Play();
    due = false;
  }
};

struct Effects {
  std::unique_ptr<engine::Engine> e = std::make_unique<engine_tests::QuietEngine>();
  platform::MixingAudio mixer{e->time};
  game::EffectsMix* mix = nullptr;
  engine::AudioSource* reward = nullptr;
  engine::AudioSource* dice = nullptr;
  Effects() {
    e->audio.SetBackend(&mixer);
    engine::SceneObject& root = e->CreateObject("Sound");
    mix = &root.AddComponent<game::EffectsMix>();
    mix->gain = 2.0f;
    reward = &root.CreateChild("Reward").AddComponent<engine::AudioSource>();
    dice = &e->CreateObject("Dice").AddComponent<engine::AudioSource>();
    reward->clip = Constant(0.4f, 1.0f);
    dice->clip = Constant(0.4f, 0.5f);
    EXPECT_TRUE(mix->Add(*reward));
    EXPECT_TRUE(mix->Add(*dice));
    for (engine::AudioSource* s : {reward, dice}) {
      auto& player = s->gameObject().AddComponent<PlayNextFrame>();
      player.source = s;
    }
    e->Step(0.01);
  }
  // The source's play starts in the frame stepped now; the instant it starts.
  double Play(engine::AudioSource& s) {
    s.gameObject().GetComponent<PlayNextFrame>()->due = true;
    e->Step(0.01);
    return s.playStartedAt();
  }
  ~Effects() { e->audio.SetBackend(nullptr); }
  void StepFor(double seconds) {
    const double end = e->time.unscaledTime + seconds;
    while (e->time.unscaledTime < end - 1e-9)
      e->Step(0.01);
  }
  float PeakOver(double from, double to) const {
    const auto s = mixer.Mix(from, to, kRate, [](const engine::AudioSource&) { return true; });
    float peak = 0.0f;
    for (float v : s)
      peak = std::max(peak, std::abs(v));
    return peak;
  }
};

TEST(EffectsMix, TwoEffectsTogetherPeakNoHigherThanOneAlone) {
  Effects fx;
  EXPECT_FLOAT_EQ(fx.reward->gain, 2.0f) << "an added source takes the mix's gain";
  const double start = fx.Play(*fx.reward);
  fx.StepFor(0.2);
  const double together = fx.Play(*fx.dice); // the die is thrown while the reward still rings
  fx.StepFor(0.3);
  EXPECT_NEAR(fx.PeakOver(start, together), 0.8f, 1e-5f) << "alone, at its gain";
  EXPECT_NEAR(fx.PeakOver(together, together + 0.3), 0.8f, 1e-5f)
      << "together, the two share the headroom of one from the first sample";
  EXPECT_FLOAT_EQ(fx.reward->gain, 1.0f);
  EXPECT_FLOAT_EQ(fx.dice->gain, 1.0f);
}

// A click over a sting takes only the little room its own peaks need.
TEST(EffectsMix, ASoftSoundTakesLittleOfALoudOnesRoom) {
  Effects fx;
  auto soft = std::make_shared<engine::AudioClip>(*Constant(0.1f, 0.3f));
  soft->peak = 0.1f;
  auto loud = std::make_shared<engine::AudioClip>(*Constant(0.4f, 1.0f));
  loud->peak = 0.4f;
  fx.reward->clip = loud;
  fx.dice->clip = soft;
  fx.Play(*fx.reward);
  const double together = fx.Play(*fx.dice);
  fx.StepFor(0.2);
  EXPECT_NEAR(fx.reward->gain, 2.0f * 0.4f / 0.5f, 1e-5f);
  EXPECT_NEAR(fx.PeakOver(together, together + 0.2), 0.8f, 1e-5f) << "as high as the loud alone";
}

TEST(EffectsMix, TheShareComesBackGraduallyOnceOneSoundsAlone) {
  Effects fx;
  fx.Play(*fx.reward);
  fx.Play(*fx.dice);
  fx.StepFor(0.52); // the dice's half second is over
  std::vector<float> gains;
  for (int i = 0; i < 60; ++i) {
    gains.push_back(fx.reward->gain);
    fx.e->Step(0.01);
  }
  EXPECT_LT(gains.front(), 1.2f);
  for (size_t i = 1; i < gains.size(); ++i) {
    EXPECT_GE(gains[i], gains[i - 1]) << "frame " << i;
    EXPECT_LE(gains[i] - gains[i - 1], 2.0f * 0.01f / 0.35f + 1e-4f) << "a jump at frame " << i;
  }
  EXPECT_FLOAT_EQ(gains.back(), 2.0f) << "back to the whole in about a third of a second";
}

TEST(EffectsMix, ADestroyedSourceLeavesAndTheMixHoldsAFewOnly) {
  Effects fx;
  fx.e->Destroy(fx.dice->gameObject());
  fx.e->Step(0.01);
  fx.Play(*fx.reward);
  fx.StepFor(0.1);
  EXPECT_FLOAT_EQ(fx.reward->gain, 2.0f) << "the destroyed dice no longer counts";
  int added = 0;
  for (size_t i = 0; i < game::EffectsMix::kMostSources + 2; ++i)
    added += fx.mix->Add(fx.e->CreateObject("More").AddComponent<engine::AudioSource>()) ? 1 : 0;
  EXPECT_EQ(added, static_cast<int>(game::EffectsMix::kMostSources) - 1);
}

} // namespace

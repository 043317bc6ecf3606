/*
 * Checks audio sources from two sides: the engine's own list of plays with each source's playing
 * state, and the calls that reach the sound output. A recording backend stands in for the output
 * and writes each call down as text. Tests act on a source, step the engine by frames of 1/45 s
 * and compare both records.
 */
#include "engine/audio/audio_source.hpp"
#include "engine/audio/audio_system.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/engine/engine_test_support.hpp"

namespace {

using engine_tests::kFrame;
using engine_tests::QuietEngine;
using engine_tests::StepFrames;

// Records what the engine asks of the sound output.
struct RecordingBackend : engine::AudioBackend {
  // In order of arrival, so one comparison also shows that no further call was made.
  std::vector<std::string> calls;
  void Play(engine::AudioSource& s) override { calls.push_back("play " + s.gameObject().name()); }
  void Stop(engine::AudioSource& s) override { calls.push_back("stop " + s.gameObject().name()); }
  void SetSourceVolume(engine::AudioSource&, float v) override {
    calls.push_back("volume " + std::to_string(v));
  }
  void SetListenerVolume(float v) override { calls.push_back("listener " + std::to_string(v)); }
  void SetPaused(bool p) override { calls.push_back(p ? "pause" : "resume"); }
  void Forget(engine::AudioSource& s) override {
    calls.push_back("forget " + s.gameObject().name());
  }
};

engine::AudioClipPtr Clip(const char* name, float length) {
  auto c = std::make_shared<engine::AudioClip>();
  c->name = name;
  c->length = length;
  return c;
}

// Member order matters: the source is made from the backend and the engine, so both come before
// it. The destructor detaches the backend while all members still live, so the engine's teardown
// no longer calls it.
struct Speaker {
  RecordingBackend backend;
  QuietEngine e;
  engine::AudioSource& source = MakeSource();
  engine::AudioSource& MakeSource() {
    e.audio.SetBackend(&backend);
    auto& s = e.CreateObject("dice").AddComponent<engine::AudioSource>();
    s.clip = Clip("DiceRoll", 0.5f);
    return s;
  }
  ~Speaker() { e.audio.SetBackend(nullptr); }
};

TEST(AudioSource, PlayIsRecordedAndLastsTheClipsLengthOnTheRealClock) {
  Speaker s;
  StepFrames(s.e, 9);        // 0.2 s
  s.e.time.timeScale = 0.0f; // sounds go on in a paused game
  s.source.Play();
  ASSERT_EQ(s.e.audio.played().size(), 1u);
  EXPECT_EQ(s.e.audio.played()[0].clip, "DiceRoll");
  EXPECT_EQ(s.e.audio.played()[0].source, "dice");
  EXPECT_NEAR(s.e.audio.played()[0].time, 0.2, 1e-9);
  EXPECT_TRUE(s.source.isPlaying());
  // The clip's 0.5 s is 22.5 frames: after 22 it still plays, after 23 it is over. Running out
  // sends the backend no stop.
  StepFrames(s.e, 22);
  EXPECT_TRUE(s.source.isPlaying());
  StepFrames(s.e, 1);
  EXPECT_FALSE(s.source.isPlaying());
  EXPECT_EQ(s.backend.calls, (std::vector<std::string>{"play dice"}));
}

TEST(AudioSource, LoopPlaysUntilStopped) {
  Speaker s;
  s.source.loop = true;
  s.source.Play();
  // About 4.4 s, well past the clip's 0.5 s.
  StepFrames(s.e, 200);
  EXPECT_TRUE(s.source.isPlaying());
  s.source.Stop();
  EXPECT_FALSE(s.source.isPlaying());
  EXPECT_EQ(s.backend.calls, (std::vector<std::string>{"play dice", "stop dice"}));
}

TEST(AudioSource, WithoutAClipNothingIsHeard) {
  Speaker s;
  s.source.clip = nullptr;
  s.source.Play();
  EXPECT_FALSE(s.source.isPlaying());
  // A play without a clip is still recorded, under an empty name.
  ASSERT_EQ(s.e.audio.played().size(), 1u);
  EXPECT_EQ(s.e.audio.played()[0].clip, "");
}

TEST(AudioSource, PlayOnAwakePlaysInItsFirstFrame) {
  Speaker s;
  auto& music = s.e.CreateObject("music").AddComponent<engine::AudioSource>();
  music.clip = Clip("Theme", 60.0f);
  music.playOnAwake = true;
  EXPECT_TRUE(s.e.audio.played().empty());
  s.e.Step(kFrame);
  ASSERT_EQ(s.e.audio.played().size(), 1u);
  EXPECT_EQ(s.e.audio.played()[0].clip, "Theme");
}

TEST(AudioSource, VolumesStayWithinZeroAndOne) {
  Speaker s;
  s.source.SetVolume(1.5f);
  EXPECT_EQ(s.source.volume(), 1.0f);
  s.source.SetVolume(-2.0f);
  EXPECT_EQ(s.source.volume(), 0.0f);
  s.e.audio.SetListenerVolume(0.25f);
  EXPECT_EQ(s.e.audio.listenerVolume(), 0.25f);
  s.e.audio.SetListenerVolume(4.0f);
  EXPECT_EQ(s.e.audio.listenerVolume(), 1.0f);
  // The output is told the clamped level, not the 4.0 asked for.
  EXPECT_EQ(s.backend.calls.back(), "listener " + std::to_string(1.0f));
}

TEST(AudioSource, DestroyedSourceIsForgottenByTheOutput) {
  Speaker s;
  s.source.Play();
  s.e.Destroy(s.source.gameObject());
  // Destruction waits for the step. The backend reads the object's name in Forget, so that call
  // must come while the object still exists.
  s.e.Step(kFrame);
  EXPECT_EQ(s.backend.calls.back(), "forget dice");
}

} // namespace

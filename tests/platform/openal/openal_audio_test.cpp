/*
 * Plays clips through the OpenAL backend on a silent device and checks the result mostly by asking
 * OpenAL itself: which sources play, at what gain and in what state. Tests build clips from small
 * synthesizers, give them to audio sources in a game harness and drive those sources, while the
 * engine passes plays, volumes and pauses on to the backend that the fixture installed. OpenAL
 * answers for the current context, so source queries need an open device. The later tests cover
 * plays that must wait: held back, made a stretch at a time, or asked for before the device opens.
 */
#include "platform/openal/openal_audio.hpp"

#include <AL/al.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <span>

#include "engine/audio/audio_source.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/log/log.hpp"
#include "tests/support/game_harness.hpp"

namespace {

// The product is cut to a whole count, so 2 s at 44100 gives 88200 samples. Each value depends on
// its index alone, so a part copied out of a longer hum equals the same part of a shorter one.
std::vector<float> Hum(float seconds, int rate) {
  std::vector<float> s(static_cast<size_t>(seconds * static_cast<float>(rate)));
  for (size_t i = 0; i < s.size(); ++i)
    s[i] = 0.5f * std::sin(static_cast<float>(i) * 0.05f);
  return s;
}

// As long as a hum but made by another function, which lets a test tell sharing by length alone
// from sharing by synthesizer and length.
std::vector<float> Buzz(float seconds, int rate) {
  std::vector<float> s = Hum(seconds, rate);
  for (float& v : s)
    v = v > 0.0f ? 0.3f : -0.3f;
  return s;
}

// The samples stay empty, so the backend has to synthesize them. Each call makes a new clip
// object, so two equal clips can share a sound only by their contents, not by being the same
// pointer.
engine::AudioClipPtr Clip(const char* name, float seconds,
                          engine::SoundSynthesizer synthesize = Hum) {
  auto clip = std::make_shared<engine::AudioClip>();
  clip->name = name;
  clip->length = seconds;
  clip->synthesize = synthesize;
  return clip;
}

// OpenAL's silent output device, so the backend runs on machines without sound hardware.
class OpenAlAudioTest : public testing::Test {
protected:
  void SetUp() override {
    // OpenAL Soft takes its choice of driver from this variable, so it has to be set before the
    // device opens. The 1 overwrites a value already in the environment.
    setenv("ALSOFT_DRIVERS", "null", 1);
    audio = platform::openal::OpenAlAudio::Open(h.engine().log);
    if (!audio)
      GTEST_SKIP() << "no OpenAL device, not even the null one";
    h.engine().audio.SetBackend(audio.get());
  }
  // The backend is declared after the harness and so is destroyed first. The engine holds a bare
  // pointer to it and has to let go before that happens.
  void TearDown() override { h.engine().audio.SetBackend(nullptr); }
  engine::AudioSource& Source(const char* name, engine::AudioClipPtr clip, bool loop = false) {
    auto& s = h.engine().CreateObject(name).AddComponent<engine::AudioSource>();
    s.clip = std::move(clip);
    s.loop = loop;
    return s;
  }
  static ALint State(ALuint id) {
    ALint state = 0;
    alGetSourcei(id, AL_SOURCE_STATE, &state);
    return state;
  }
  // The OpenAL source now playing `clip`'s buffer, or 0.
  static ALuint PlayingSource() {
    // Tries the names 1 to 63 and returns the lowest that plays, whatever its buffer. alIsSource
    // comes first so that the state is asked only of names that exist.
    for (ALuint id = 1; id < 64; ++id) {
      if (alIsSource(id) && State(id) == AL_PLAYING)
        return id;
    }
    return 0;
  }

  testing_support::GameHarness h;
  std::unique_ptr<platform::openal::OpenAlAudio> audio;
};

TEST_F(OpenAlAudioTest, APlayedSourcePlaysItsClipAndStops) {
  engine::AudioSource& s = Source("EffectAudio", Clip("hum", 1.2f));
  s.Play();
  const ALuint id = PlayingSource();
  ASSERT_NE(id, 0u);
  ALint buffer = 0;
  alGetSourcei(id, AL_BUFFER, &buffer);
  ALint size = 0;
  // AL_SIZE counts bytes: 1.2 s at 44100 is 52920 samples, at two bytes each 105840. The expected
  // count is cut to a whole number before doubling, just as Hum cuts its length.
  alGetBufferi(static_cast<ALuint>(buffer), AL_SIZE, &size);
  EXPECT_EQ(size, static_cast<ALint>(1.2f * 44100) * 2) << "1.2 s of 16-bit mono samples";
  // The source is asked by the id taken earlier, because PlayingSource no longer finds it once it
  // has stopped.
  s.Stop();
  EXPECT_EQ(State(id), AL_STOPPED);
}

TEST_F(OpenAlAudioTest, ClipsOfOneSynthesizerLengthAndRateShareTheirSoundAndOwnSamplesAreKept) {
  // Three sounds come of four clips: a hum of 0.8 s, a hum of 1.0 s and a buzz of 0.8 s. The names
  // play no part.
  audio->Prepare(
      {Clip("hum", 0.8f), Clip("another hum", 0.8f), Clip("hum", 1.0f), Clip("hum", 0.8f, Buzz)});
  EXPECT_EQ(audio->bufferCount(), 3u) << "the second hum of 0.8 s shares the first one's sound";
  auto own = std::make_shared<engine::AudioClip>();
  own->name = "hum";
  own->length = 0.8f;
  // Length and synthesizer match the shared hum, yet the samples decide. The clip is passed twice
  // and adds one buffer, from 3 to 4.
  own->samples.assign(100, 0.5f);
  own->synthesize = Hum;
  audio->Prepare({own, own});
  EXPECT_EQ(audio->bufferCount(), 4u) << "a clip with samples of its own gets its own buffer";
}

TEST_F(OpenAlAudioTest, AClipWithNothingToPlayIsSilentAndSaysSoOnce) {
  auto empty = std::make_shared<engine::AudioClip>();
  empty->name = "nothing";
  engine::AudioSource& s = Source("EffectAudio", empty);
  s.Play();
  s.Play();
  EXPECT_EQ(PlayingSource(), 0u);
  int lines = 0;
  for (const auto& line : h.engine().log.Lines())
    lines += line.find("'nothing' has no samples") != std::string::npos ? 1 : 0;
  EXPECT_EQ(lines, 1);
}

TEST_F(OpenAlAudioTest, VolumesReachTheSourceAndTheListener) {
  engine::AudioSource& s = Source("MusicAudio", Clip("loop", 4.0f), true);
  s.SetVolume(0.25f);
  s.Play();
  const ALuint id = PlayingSource();
  ASSERT_NE(id, 0u);
  ALfloat gain = 0.0f;
  alGetSourcef(id, AL_GAIN, &gain);
  EXPECT_FLOAT_EQ(gain, 0.25f);
  ALint looping = 0;
  alGetSourcei(id, AL_LOOPING, &looping);
  EXPECT_EQ(looping, AL_TRUE);
  // The listener's volume is a gain of its own in OpenAL, which multiplies that of every source.
  h.engine().audio.SetListenerVolume(0.4f);
  alGetListenerf(AL_GAIN, &gain);
  EXPECT_FLOAT_EQ(gain, 0.4f);
  // A channel's make-up gain lifts it past 1, as the mix was made for.
  s.gain = 8.0f;
  // The source's gain is the product of both values, 8 x 0.5 = 4, and is read after this call has
  // sent it.
  s.SetVolume(0.5f);
  alGetSourcef(id, AL_GAIN, &gain);
  EXPECT_FLOAT_EQ(gain, 4.0f);
  ALfloat most = 0.0f;
  alGetSourcef(id, AL_MAX_GAIN, &most);
  EXPECT_GE(most, 4.0f) << "OpenAL would hold the source at a gain of 1";
}

TEST_F(OpenAlAudioTest, PausingHoldsPlayingSoundsAndResumingGoesOn) {
  engine::AudioSource& music = Source("MusicAudio", Clip("loop", 4.0f), true);
  music.Play();
  const ALuint id = PlayingSource();
  ASSERT_NE(id, 0u);
  h.engine().audio.SetPaused(true);
  EXPECT_EQ(State(id), AL_PAUSED);
  // A one-off sound while out of focus is missed; the loop waits for focus.
  Source("EffectAudio", Clip("tick", 0.12f)).Play();
  EXPECT_EQ(PlayingSource(), 0u);
  // The same id is asked again, so the loop must go on in the source it had rather than start in a
  // new one.
  h.engine().audio.SetPaused(false);
  EXPECT_EQ(State(id), AL_PLAYING);
}

TEST_F(OpenAlAudioTest, ADestroyedSourceGivesItsOpenAlSourceBack) {
  engine::AudioSource& s = Source("EffectAudio", Clip("hum", 0.9f));
  s.Play();
  const ALuint id = PlayingSource();
  ASSERT_NE(id, 0u);
  h.engine().Destroy(s.gameObject());
  // The check comes after a frame, so the source has to be gone by then, not necessarily within
  // Destroy. A source that was merely stopped would still count as one for alIsSource.
  h.Step();
  EXPECT_FALSE(alIsSource(id));
}

} // namespace

TEST_F(OpenAlAudioTest, HeldPlaysWaitUnsynthesizedAndTheReleasePlaysThoseStillWanted) {
  static int made; // clips take a plain function
  // A static keeps its value when the tests are repeated in one process, so the count starts over
  // here.
  made = 0;
  const engine::SoundSynthesizer counted = [](float seconds, int rate) {
    ++made;
    return Hum(seconds, rate);
  };
  engine::AudioSource& music = Source("MusicAudio", Clip("tune", 2.0f, counted), true);
  engine::AudioSource& click = Source("EffectAudio", Clip("click", 0.3f, counted));
  audio->HoldPlays(true);
  music.Play();
  click.Play();
  click.Stop(); // stopped while it waited: never played
  EXPECT_EQ(PlayingSource(), 0u);
  EXPECT_EQ(made, 0) << "nothing is synthesized while plays are held";
  // The release itself makes and starts what still waits, as the count is read with no frame in
  // between. Both clips count through the same function, so 2 would mean the stopped click was
  // made too.
  audio->HoldPlays(false);
  EXPECT_EQ(made, 1) << "only the music, which is still wanted";
  EXPECT_NE(PlayingSource(), 0u);
}

// A clip made a stretch at a time (the music) is made a little each frame: a play waits, silent,
// until the whole of it is made, and then starts; a play stopped meanwhile never starts. The
// stretches are not made inside the play, and each frame's share stays within its budget.
TEST_F(OpenAlAudioTest, AClipMadeByStretchesPlaysOnceWholeAndEachFrameMakesOnlyItsShare) {
  static int stretches;
  stretches = 0;
  auto stretched = std::make_shared<engine::AudioClip>(*Clip("tune", 2.0f));
  // Makes the whole hum anew for each stretch and copies out the part starting at `first`. `out`
  // must end within the clip, or the copy would read past the hum.
  stretched->synthesizeStretch = [](float seconds, int rate, size_t first, std::span<float> out) {
    ++stretches;
    const std::vector<float> whole = Hum(seconds, rate);
    std::copy_n(whole.begin() + static_cast<std::ptrdiff_t>(first), out.size(), out.begin());
  };
  engine::AudioSource& music = Source("MusicAudio", stretched, true);
  engine::AudioSource& other = Source("Other", stretched, true);
  music.Play();
  other.Play();
  other.Stop();
  EXPECT_EQ(stretches, 0) << "a play makes nothing itself";
  EXPECT_EQ(PlayingSource(), 0u) << "nothing plays before the clip is whole";
  int frames = 0;
  // A budget of zero must still move the work on, or the loop would run to its limit. That limit
  // turns a backend which never finishes into a failed test instead of a hang.
  while (audio->MakeSounds(0.0) && frames < 1000)
    ++frames;
  EXPECT_GT(frames, 10) << "a frame with no time to spare made the whole clip at once";
  const ALuint id = PlayingSource();
  ASSERT_NE(id, 0u) << "the waiting play did not start once the clip was whole";
  // 88200 samples in stretches of 2048 are 43 full ones and a last one of 136, so 44. The two
  // sources share the clip, and it is still made only once.
  EXPECT_EQ(stretches, static_cast<int>(std::ceil(2.0 * 44100 / 2048.0)));
  ALint looping = 0;
  alGetSourcei(id, AL_LOOPING, &looping);
  EXPECT_EQ(looping, AL_TRUE);
  // PlayingSource returned the lowest playing id, so a second one could only be above it.
  for (ALuint later = id + 1; later < 64; ++later)
    EXPECT_FALSE(alIsSource(later) && State(later) == AL_PLAYING) << "the stopped play started";
  // Played again, it is made already.
  music.Play();
  EXPECT_NE(PlayingSource(), 0u);
  EXPECT_FALSE(audio->MakeSounds(0.004));
}

// A browser's page opens its sound device only after the player's first tap: what is played
// before that is made all the same (the music a stretch a frame) and starts once the device
// opens, at the volume set meanwhile; a play stopped before then never starts.
TEST_F(OpenAlAudioTest, PlaysBeforeTheDeviceOpensAreMadeMeanwhileAndStartWhenItOpens) {
  // The engine lets go of the old backend before it is destroyed, and gets the new one only once
  // that exists.
  h.engine().audio.SetBackend(nullptr);
  audio.reset();
  audio = platform::openal::OpenAlAudio::Unopened(h.engine().log);
  h.engine().audio.SetBackend(audio.get());
  static int made;
  made = 0;
  const engine::SoundSynthesizer counted = [](float seconds, int rate) {
    ++made;
    return Hum(seconds, rate);
  };
  auto stretched = std::make_shared<engine::AudioClip>(*Clip("tune", 1.0f));
  stretched->synthesizeStretch = [](float seconds, int rate, size_t first, std::span<float> out) {
    const std::vector<float> whole = Hum(seconds, rate);
    std::copy_n(whole.begin() + static_cast<std::ptrdiff_t>(first), out.size(), out.begin());
  };
  engine::AudioSource& music = Source("MusicAudio", stretched, true);
  engine::AudioSource& click = Source("EffectAudio", Clip("click", 0.8f, counted));
  // Made by Buzz, which does not count, so `made` speaks for the click alone.
  engine::AudioSource& gone = Source("Gone", Clip("gone", 0.8f, Buzz));
  h.engine().audio.SetListenerVolume(0.4f);
  music.Play();
  click.Play();
  gone.Play();
  gone.Stop();
  EXPECT_EQ(made, 1) << "the click is made at its play, ready for the device";
  int frames = 0;
  while (audio->MakeSounds(0.0) && frames < 1000)
    ++frames;
  EXPECT_GT(frames, 5) << "the music was not made a stretch at a time";
  EXPECT_FALSE(audio->deviceOpen());

  ASSERT_TRUE(audio->OpenDevice());
  EXPECT_TRUE(audio->deviceOpen());
  EXPECT_EQ(made, 1) << "what was made before the device opened was made again";
  int playing = 0;
  // Counts them all, since PlayingSource would stop at the first. This has to wait for the device,
  // without which OpenAL has no context to ask.
  for (ALuint id = 1; id < 64; ++id)
    playing += alIsSource(id) && State(id) == AL_PLAYING ? 1 : 0;
  EXPECT_EQ(playing, 2) << "the music and the click, not the play stopped meanwhile";
  ALfloat gain = 0.0f;
  alGetListenerf(AL_GAIN, &gain);
  EXPECT_FLOAT_EQ(gain, 0.4f);
  EXPECT_TRUE(audio->OpenDevice()) << "a second open keeps the device";
}

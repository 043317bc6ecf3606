/*
 * Checks on which frame, and where within it, a waiting sequence resumes. Small coroutines write a
 * frame number or a log line after each wait, through pointers to variables of the test, and the
 * test steps the engine at a 45th of a second and compares. The first part of a sequence runs
 * inside StartCoroutine; the rest runs during Step, after the Updates and before the LateUpdates.
 * Game-clock waits follow the time scale, real-clock waits ignore it, and a wait takes at least
 * one frame.
 */
#include "engine/core/scheduler.hpp"
#include "engine/core/sequence.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/engine_test_support.hpp"

namespace {

using engine_tests::Journal;
using engine_tests::kFrame;
using engine_tests::QuietEngine;
using engine_tests::Recorder;

class Host : public engine::Component {};

// The frame count is 0 only before the first Step, so no wait can end on it and it is free to mean
// "not yet".
constexpr uint64_t kNever = 0;

engine::Sequence MarkFrameAfter(engine::WaitAwaitable wait, const engine::Time* time,
                                uint64_t* endedOnFrame) {
  co_await wait;
  *endedOnFrame = time->frameCount;
}

// One wait, the time scale it runs under, and the frame it must end on.
struct WaitCase {
  const char* label;
  bool realClock;
  double seconds;
  float timeScale;
  uint64_t expectedFrame; // kNever: still waiting after 300 frames
};

class SequenceWaits : public testing::TestWithParam<WaitCase> {};

TEST_P(SequenceWaits, EndOnTheExpectedFrameAtA45thOfASecond) {
  const WaitCase c = GetParam();
  QuietEngine e;
  auto& host = e.CreateObject("host").AddComponent<Host>();
  e.time.timeScale = c.timeScale;
  uint64_t ended = kNever;
  host.StartCoroutine(MarkFrameAfter(c.realClock ? engine::WaitRealSeconds(c.seconds)
                                                 : engine::WaitSeconds(c.seconds),
                                     &e.time, &ended));
  // Stops as soon as the sequence has reported, so 300 is a limit that just the frozen clock
  // reaches.
  for (int i = 0; i < 300 && ended == kNever; ++i)
    e.Step(kFrame);
  EXPECT_EQ(ended, c.expectedFrame);
}

// The expected frame is seconds times 45, divided by the time scale for the game clock, rounded up
// and at least 1: 0.3 s is 13.5 frames, so 14, and 1 s at half speed is 90. A wait of exactly one
// frame must give 1, not 2, so rounding error mustn't push it over.
INSTANTIATE_TEST_SUITE_P(
    Clocks, SequenceWaits,
    testing::Values(WaitCase{"one_second", false, 1.0, 1.0f, 45},
                    WaitCase{"zero_is_next_frame", false, 0.0, 1.0f, 1},
                    WaitCase{"one_frame", false, 1.0 / 45.0, 1.0f, 1},
                    WaitCase{"half_second_rounds_up", false, 0.5, 1.0f, 23},
                    WaitCase{"dice_sound_delay", false, 0.3, 1.0f, 14},
                    WaitCase{"two_seconds", false, 2.0, 1.0f, 90},
                    WaitCase{"half_speed", false, 1.0, 0.5f, 90},
                    WaitCase{"paused_game_clock_freezes", false, 1.0, 0.0f, kNever},
                    WaitCase{"paused_zero_still_next_frame", false, 0.0, 0.0f, 1},
                    WaitCase{"real_clock_ignores_pause", true, 1.0, 0.0f, 45},
                    WaitCase{"real_clock_ignores_slow_motion", true, 1.0, 0.5f, 45},
                    WaitCase{"real_zero_is_next_frame", true, 0.0, 0.0f, 1}),
    [](const testing::TestParamInfo<WaitCase>& info) { return std::string(info.param.label); });

engine::Sequence StepsAround(std::vector<std::string>* log, engine::WaitAwaitable wait) {
  log->push_back("first step");
  co_await wait;
  log->push_back("after wait");
}

TEST(Sequence, FirstStepRunsInsideStartCoroutineUpToTheFirstWait) {
  QuietEngine e;
  auto& host = e.CreateObject("host").AddComponent<Host>();
  std::vector<std::string> log;
  // The engine isn't stepped in this test, so whatever is in the log was written during this call.
  const engine::SequenceHandle h = host.StartCoroutine(StepsAround(&log, engine::WaitSeconds(1)));
  EXPECT_EQ(log, (std::vector<std::string>{"first step"}));
  EXPECT_TRUE(h);
  EXPECT_TRUE(e.sequences.IsRunning(h));
}

engine::Sequence NoWait(int* runs) {
  ++*runs;
  // With no co_await in the body, this is what makes the function a coroutine.
  co_return;
}

TEST(Sequence, SequenceWithoutWaitsFinishesInsideStartCoroutine) {
  QuietEngine e;
  auto& host = e.CreateObject("host").AddComponent<Host>();
  int runs = 0;
  // The sequence is over before its handle is returned, so callers can get a handle that is not
  // running.
  const engine::SequenceHandle h = host.StartCoroutine(NoWait(&runs));
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(e.sequences.IsRunning(h));
  EXPECT_EQ(e.sequences.runningCount(), 0u);
  host.StopCoroutine(h); // harmless
  e.Step(kFrame);
  EXPECT_EQ(runs, 1);
}

engine::Sequence JournalAfter(Journal* j, engine::WaitAwaitable wait) {
  co_await wait;
  j->Add("seq", "resume");
}

TEST(Sequence, ResumesInTheFrameItsWaitEndsAfterEveryUpdate) {
  Journal j;
  QuietEngine e;
  auto& o = e.CreateObject("o");
  auto& early = o.AddComponent<Recorder>(j, "early");
  e.CreateObject("later").AddComponent<Recorder>(j, "later");
  early.StartCoroutine(JournalAfter(&j, engine::WaitSeconds(1)));
  // One second is 45 frames, so this stops one short. The journal is then cleared to leave frame
  // 45 by itself.
  engine_tests::StepFrames(e, 44);
  EXPECT_EQ(j.CountOf("seq:resume"), 0);
  j.Clear();
  e.Step(kFrame);
  // The sequence belongs to "early", yet it waits for the Update of "later" too, and no LateUpdate
  // comes before it.
  EXPECT_EQ(j.lines, (std::vector<std::string>{"early:Update", "later:Update", "seq:resume",
                                               "early:LateUpdate", "later:LateUpdate"}));
}

TEST(Sequence, WaitStartedDuringUpdateNeverEndsInThatSameFrame) {
  struct Case {
    const char* label;
    // A maker rather than a ready wait, so that the wait is created inside Update, at the moment
    // the sequence starts.
    engine::WaitAwaitable (*make)();
  };
  const Case cases[] = {
      {"WaitSeconds(0)", [] { return engine::WaitSeconds(0); }},
      {"NextFrame", [] { return engine::NextFrame(); }},
      {"WaitRealSeconds(0)", [] { return engine::WaitRealSeconds(0); }},
      {"WaitUntil(true)", [] { return engine::WaitUntil([] { return true; }); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Journal j;
    QuietEngine e;
    auto& r = e.CreateObject("o").AddComponent<Recorder>(j, "o");
    e.Step(kFrame);
    bool started = false;
    r.onUpdate = [&] {
      // Update comes round every frame, and the flag keeps it to a single sequence.
      if (!started)
        r.StartCoroutine(JournalAfter(&j, c.make()));
      started = true;
    };
    // Sequences are resumed after the Updates of the same Step, so a wait that is already over
    // when it begins could end right here. It has to hold until the next one.
    e.Step(kFrame);
    EXPECT_EQ(j.CountOf("seq:resume"), 0);
    e.Step(kFrame);
    EXPECT_EQ(j.CountOf("seq:resume"), 1);
  }
}

engine::Sequence TwoWaits(const engine::Time* time, std::vector<uint64_t>* frames) {
  co_await engine::WaitSeconds(1);
  frames->push_back(time->frameCount);
  co_await engine::WaitSeconds(1);
  frames->push_back(time->frameCount);
  for (int i = 0; i < 3; ++i) {
    co_await engine::NextFrame();
    frames->push_back(time->frameCount);
  }
}

TEST(Sequence, ConsecutiveWaitsDoNotDrift) {
  QuietEngine e;
  auto& host = e.CreateObject("host").AddComponent<Host>();
  std::vector<uint64_t> frames;
  host.StartCoroutine(TwoWaits(&e.time, &frames));
  engine_tests::StepFrames(e, 100);
  // The second wait counts from the frame the first ended on, 45 + 45 = 90, with no frame lost
  // between them; the three NextFrame waits then add one each.
  EXPECT_EQ(frames, (std::vector<uint64_t>{45, 90, 91, 92, 93}));
}

engine::Sequence UntilFlag(const bool* flag, int* checks, bool* done) {
  co_await engine::WaitUntil([flag, checks] {
    ++*checks;
    return *flag;
  });
  *done = true;
}

TEST(Sequence, WaitUntilIsTestedOnceAFrameWhateverTheTimeScale) {
  QuietEngine e;
  auto& host = e.CreateObject("host").AddComponent<Host>();
  // Stops the game clock, which shows that the condition is tested by frame and not by elapsed
  // game time.
  e.time.timeScale = 0.0f;
  bool flag = false;
  int checks = 0;
  bool done = false;
  host.StartCoroutine(UntilFlag(&flag, &checks, &done));
  EXPECT_EQ(checks, 0) << "not tested inside the call that began the wait";
  engine_tests::StepFrames(e, 5);
  EXPECT_EQ(checks, 5);
  EXPECT_FALSE(done);
  flag = true;
  // The sixth test sees the flag set, and the sequence goes on within this same frame.
  e.Step(kFrame);
  EXPECT_EQ(checks, 6);
  EXPECT_TRUE(done);
  engine_tests::StepFrames(e, 3);
  EXPECT_EQ(checks, 6) << "a finished wait is not tested again";
}

engine::Sequence NestedWaits(std::vector<std::string>* log, const engine::Time* time) {
  log->push_back("outer " + std::to_string(time->frameCount));
  co_await engine::WaitSeconds(0);
  log->push_back("outer " + std::to_string(time->frameCount));
}

TEST(Sequence, CoroutineKeepsItsOwnCopiesOfItsArguments) {
  QuietEngine e;
  auto& host = e.CreateObject("host").AddComponent<Host>();
  std::vector<std::string> log;
  {
    // Two frames long, so the wait is still being used after this block has ended.
    engine::WaitAwaitable temporary = engine::WaitSeconds(2.0 / 45.0);
    host.StartCoroutine(StepsAround(&log, temporary));
  } // the argument's original is gone; the frame has its own
  host.StartCoroutine(NestedWaits(&log, &e.time));
  engine_tests::StepFrames(e, 2);
  // Both first steps run before any Step, hence "outer 0". The zero wait ends on frame 1 and the
  // two-frame wait on frame 2, though it was started earlier.
  EXPECT_EQ(log, (std::vector<std::string>{"first step", "outer 0", "outer 1", "after wait"}));
}

} // namespace

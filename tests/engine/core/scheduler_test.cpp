/*
 * Starts, stops and abandons coroutine sequences, and checks the order they resume in and that
 * their locals are destroyed. Most tests run Guarded, which holds a counting guard across one wait
 * and logs both ends, so the live count tells whether its coroutine frame still exists and the log
 * tells how far it got. Sequences belong to the component that started them and end with it,
 * whether by a destroy, a scene load or the end of the engine. Frames are stepped by hand, so each
 * wait ends on a known frame.
 */
#include "engine/core/scene_manager.hpp"
#include "engine/core/scheduler.hpp"
#include "engine/log/log.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/engine_test_support.hpp"

namespace {

using engine_tests::kFrame;
using engine_tests::QuietEngine;

class Host : public engine::Component {};

// Counts how many live copies exist, to see a stopped sequence's locals destroyed.
struct Guard {
  explicit Guard(int* live) : live_(live) { ++*live_; }
  // A copy would lower the count a second time for a single raise.
  Guard(const Guard&) = delete;
  ~Guard() { --*live_; }
  int* live_;
};

engine::Sequence Guarded(int* live, std::vector<std::string>* log, std::string name,
                         double seconds) {
  // Lives in the coroutine frame, so it goes either when the body ends or when the scheduler
  // destroys the frame in mid-wait.
  Guard g(live);
  log->push_back(name + " started");
  co_await engine::WaitSeconds(seconds);
  log->push_back(name + " finished");
}

class SchedulerTest : public testing::Test {
protected:
  // Declared before the engine: sequences still waiting write to them as the engine goes.
  int live = 0;
  std::vector<std::string> log;
  QuietEngine e;
  Host& host = e.CreateObject("host").AddComponent<Host>();
};

TEST_F(SchedulerTest, SequencesReadyInTheSameFrameResumeInStartOrder) {
  host.StartCoroutine(Guarded(&live, &log, "b", 0.5));
  host.StartCoroutine(Guarded(&live, &log, "a", 0.5));
  host.StartCoroutine(Guarded(&live, &log, "c", 0.1));
  // At 45 frames a second, 0.1 s is 4.5 frames and ends on frame 5, while 0.5 s is 22.5 and ends
  // on frame 23. There b and a are both ready, and b was started first.
  engine_tests::StepFrames(e, 23);
  EXPECT_EQ(log, (std::vector<std::string>{"b started", "a started", "c started", "c finished",
                                           "b finished", "a finished"}));
  EXPECT_EQ(live, 0);
}

TEST_F(SchedulerTest, StoppingMidWaitEndsItWhereItStandsAndFreesItsLocals) {
  const auto h = host.StartCoroutine(Guarded(&live, &log, "s", 1.0));
  engine_tests::StepFrames(e, 10);
  EXPECT_EQ(live, 1);
  // The frame is destroyed inside this call, not at the next step, so the count is already 0
  // below.
  host.StopCoroutine(h);
  EXPECT_FALSE(e.sequences.IsRunning(h));
  EXPECT_EQ(live, 0);
  engine_tests::StepFrames(e, 60);
  EXPECT_EQ(log, (std::vector<std::string>{"s started"}));
}

TEST_F(SchedulerTest, StoppingAFinishedOrUnknownSequenceIsHarmless) {
  // Even a wait of zero lasts until the next frame, so it takes the Step below to finish this one.
  const auto done = host.StartCoroutine(Guarded(&live, &log, "done", 0.0));
  const auto other = host.StartCoroutine(Guarded(&live, &log, "other", 1.0));
  e.Step(kFrame);
  ASSERT_FALSE(e.sequences.IsRunning(done));
  host.StopCoroutine(done);
  host.StopCoroutine(done);
  // A default handle and a number that was not given out here; neither may touch the sequence
  // still waiting.
  host.StopCoroutine(engine::SequenceHandle{});
  host.StopCoroutine(engine::SequenceHandle{987654});
  EXPECT_TRUE(e.sequences.IsRunning(other)) << "handles are never reused";
  engine_tests::StepFrames(e, 45);
  EXPECT_EQ(log.back(), "other finished");
}

TEST_F(SchedulerTest, StopAllCoroutinesEndsOnlyThatComponentsSequences) {
  auto& other = e.CreateObject("other").AddComponent<Host>();
  host.StartCoroutine(Guarded(&live, &log, "mine1", 0.5));
  host.StartCoroutine(Guarded(&live, &log, "mine2", 0.5));
  other.StartCoroutine(Guarded(&live, &log, "theirs", 0.5));
  host.StopAllCoroutines();
  EXPECT_EQ(live, 1);
  engine_tests::StepFrames(e, 23);
  EXPECT_EQ(log.back(), "theirs finished");
  EXPECT_EQ(e.sequences.runningCount(), 0u);
}

engine::Sequence StopsAnother(const engine::SequenceHandle* victim, engine::Component* owner,
                              std::vector<std::string>* log) {
  co_await engine::WaitSeconds(0.5);
  // Read through the pointer after the wait, because the victim is started, and its handle stored,
  // only after this sequence has begun.
  owner->StopCoroutine(*victim);
  log->push_back("stopper finished");
}

TEST_F(SchedulerTest, SequenceStoppedByAnEarlierOneInTheSameFrameDoesNotResume) {
  engine::SequenceHandle victim;
  // Started first so that it resumes first: on frame 23 both waits are over, and the victim is
  // stopped while it is due but not yet resumed.
  host.StartCoroutine(StopsAnother(&victim, &host, &log));
  victim = host.StartCoroutine(Guarded(&live, &log, "victim", 0.5));
  engine_tests::StepFrames(e, 30);
  EXPECT_EQ(log, (std::vector<std::string>{"victim started", "stopper finished"}));
  EXPECT_EQ(live, 0);
}

engine::Sequence StopsItself(const engine::SequenceHandle* self, engine::Component* owner,
                             std::vector<std::string>* log) {
  co_await engine::NextFrame();
  // The body is running on this very frame, so it can't be destroyed here; the stop takes hold at
  // the next co_await.
  owner->StopCoroutine(*self);
  log->push_back("runs on to its next wait");
  co_await engine::NextFrame();
  log->push_back("never");
}

TEST_F(SchedulerTest, SequenceThatStopsItselfEndsAtItsNextWait) {
  engine::SequenceHandle self;
  // The handle is assigned once the first step has returned, so the body mustn't read it before
  // its first wait.
  self = host.StartCoroutine(StopsItself(&self, &host, &log));
  engine_tests::StepFrames(e, 5);
  EXPECT_EQ(log, (std::vector<std::string>{"runs on to its next wait"}));
  EXPECT_FALSE(e.sequences.IsRunning(self));
}

engine::Sequence StartsMany(engine::Component* owner, int count, int* firstSteps, int* finished) {
  co_await engine::NextFrame();
  // The lambda is a temporary that dies with the statement, while its coroutine lives on. It
  // therefore captures nothing and takes the pointers as parameters, which are copied into the
  // coroutine frame.
  for (int i = 0; i < count; ++i)
    owner->StartCoroutine([](int* steps, int* fin) -> engine::Sequence {
      ++*steps;
      co_await engine::NextFrame();
      ++*fin;
    }(firstSteps, finished));
  ++*finished;
}

TEST_F(SchedulerTest, SequencesStartedFromASequenceRunTheirFirstStepAtOnceAndWaitAFrame) {
  // Far more than the scheduler keeps room for, so its storage grows mid-resume.
  constexpr int kCount = 3000;
  int firstSteps = 0;
  int finished = 0;
  host.StartCoroutine(StartsMany(&host, kCount, &firstSteps, &finished));
  e.Step(kFrame);
  EXPECT_EQ(firstSteps, kCount);
  EXPECT_EQ(finished, 1) << "only the starter finished in this frame";
  EXPECT_EQ(e.sequences.runningCount(), static_cast<size_t>(kCount));
  e.Step(kFrame);
  // The first step finished the starter alone; the second resumes the 3000 it started, which makes
  // 3001.
  EXPECT_EQ(finished, kCount + 1);
  EXPECT_EQ(e.sequences.runningCount(), 0u);
}

TEST_F(SchedulerTest, SequenceDiesWithItsComponent) {
  host.StartCoroutine(Guarded(&live, &log, "s", 1.0));
  e.Step(kFrame);
  e.Destroy(host);
  EXPECT_EQ(live, 1) << "the component lives to the end of the frame";
  e.Step(kFrame);
  EXPECT_EQ(live, 0);
  engine_tests::StepFrames(e, 60);
  EXPECT_EQ(log, (std::vector<std::string>{"s started"}));
}

TEST_F(SchedulerTest, SequenceDiesWithItsOwnerAtASceneLoad) {
  e.scenes.Register("next", 1, [](engine::Engine&) {});
  host.StartCoroutine(Guarded(&live, &log, "s", 1.0));
  e.Step(kFrame);
  // The host was not marked to survive loads, so it goes with the old scene, and its sequence with
  // it.
  e.scenes.LoadScene("next");
  e.Step(kFrame);
  EXPECT_EQ(live, 0);
  EXPECT_EQ(e.sequences.runningCount(), 0u);
  engine_tests::StepFrames(e, 60);
  EXPECT_EQ(log, (std::vector<std::string>{"s started"}));
}

// Starts a sequence on another component from its OnDestroy, as a manager torn down with its
// scene might on a neighbour that went just before it.
struct StartsOnDestroy : engine::Component {
  engine::Component* target = nullptr;
  int* live = nullptr;
  std::vector<std::string>* log = nullptr;
  // Calling Guarded makes the sequence without running any of its body; the first step is left to
  // StartCoroutine, which here has a destroyed target.
  void OnDestroy() override { target->StartCoroutine(Guarded(live, log, "late", 0.1)); }
};

TEST_F(SchedulerTest, SequenceStartedOnADestroyedComponentDoesNotRun) {
  auto& o = e.CreateObject("o");
  auto& gone = o.AddComponent<Host>(); // torn down first
  auto& starter = o.AddComponent<StartsOnDestroy>();
  starter.target = &gone;
  starter.live = &live;
  starter.log = &log;
  e.Destroy(o);
  e.Step(kFrame);
  EXPECT_EQ(e.sequences.runningCount(), 0u);
  EXPECT_EQ(live, 0);
  EXPECT_TRUE(log.empty());
  // The engine's own log, not the fixture's vector: the refused start is reported there.
  EXPECT_TRUE(e.log.Contains("destroyed"));
  engine_tests::StepFrames(e, 10);
}

TEST_F(SchedulerTest, SequencesStillWaitingWhenTheEngineGoesAreFreed) {
  {
    // A second engine, in a block of its own, so that it is destroyed before the check while the
    // fixture's counter and log live on.
    QuietEngine local;
    auto& h = local.CreateObject("h").AddComponent<Host>();
    h.StartCoroutine(Guarded(&live, &log, "s", 10.0));
    local.Step(kFrame);
    EXPECT_EQ(live, 1);
  }
  EXPECT_EQ(live, 0);
}

} // namespace

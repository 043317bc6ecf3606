// A sequence awaiting a child sequence: `co_await Child(...)`.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scheduler.hpp"
#include "engine/core/sequence.hpp"
#include "tests/engine/engine_test_support.hpp"

namespace {

using engine_tests::kFrame;
using engine_tests::QuietEngine;
using engine_tests::StepFrames;

// Adds nothing to a component; it only gives the tests an owner to start and stop sequences on.
class Host : public engine::Component {};

// Every step writes "<who> <what> @<frame>".
struct Steps {
  explicit Steps(const engine::Time* clock) : time(clock) {}
  // A pointer, so that each line gets the frame number current when the step runs.
  const engine::Time* time;
  std::vector<std::string> lines;
  void Add(const std::string& who, const std::string& what) {
    lines.push_back(who + " " + what + " @" + std::to_string(time->frameCount));
  }
};

// Frees a note when its sequence's frame goes, to show who was freed and in which order.
struct Farewell {
  Steps* steps;
  std::string who;
  // Runs when the sequence ends by itself as well as when it is stopped midway, because the note
  // is a local of the coroutine.
  ~Farewell() { steps->lines.push_back(who + " freed"); }
};

// The name is taken by value so that the coroutine's frame owns a copy that lasts across the
// waits. With zero frames the body never waits and runs to its end in one go.
engine::Sequence Spin(Steps* s, std::string who, int frames) {
  s->Add(who, "starts");
  for (int i = 0; i < frames; ++i)
    co_await engine::NextFrame();
  s->Add(who, "ends");
}

engine::Sequence Roll(Steps* s, int spinFrames) {
  s->Add("roll", "raises");
  co_await engine::Child(Spin(s, "spin", spinFrames));
  s->Add("roll", "lands");
  co_await engine::NextFrame();
  s->Add("roll", "reads");
}

TEST(ChildSequence, RunsItsFirstStepInsideTheAwaitAndTheParentGoesOnInTheFrameItEnds) {
  QuietEngine e;
  auto& host = e.CreateObject("dice").AddComponent<Host>();
  Steps s{&e.time};
  // Starting runs the sequence at once up to its first wait, which here lies inside the child, so
  // two lines exist before any frame is stepped.
  const engine::SequenceHandle roll = host.StartCoroutine(Roll(&s, 2));
  EXPECT_EQ(s.lines, (std::vector<std::string>{"roll raises @0", "spin starts @0"}));
  e.Step(kFrame);
  EXPECT_EQ(s.lines.size(), 2u) << "the child waits its frames; the parent waits for it";
  EXPECT_TRUE(e.sequences.IsRunning(roll));
  // The child's second wait ends here, and the parent's next step follows in the same frame 2; its
  // own wait then puts the last line in frame 3.
  e.Step(kFrame);
  EXPECT_EQ(s.lines, (std::vector<std::string>{"roll raises @0", "spin starts @0", "spin ends @2",
                                               "roll lands @2"}));
  e.Step(kFrame);
  EXPECT_EQ(s.lines.back(), "roll reads @3");
  EXPECT_FALSE(e.sequences.IsRunning(roll));
  EXPECT_EQ(e.sequences.runningCount(), 0u);
}

// A child written as a sequence takes exactly the frames its steps took written inline.
engine::Sequence RollInline(Steps* s) {
  // These steps mirror the roll and spin sequences with two spin frames; a change to either must
  // be made here too.
  s->Add("roll", "raises");
  s->Add("spin", "starts");
  for (int i = 0; i < 2; ++i)
    co_await engine::NextFrame();
  s->Add("spin", "ends");
  s->Add("roll", "lands");
  co_await engine::NextFrame();
  s->Add("roll", "reads");
}

TEST(ChildSequence, TakesTheSameFramesAsTheSameStepsWrittenInline) {
  std::vector<std::string> runs[2];
  for (int inlined = 0; inlined < 2; ++inlined) {
    // A fresh engine for each run, so both count frames from 0 and their lines can be compared as
    // they are.
    QuietEngine e;
    auto& host = e.CreateObject("dice").AddComponent<Host>();
    Steps s{&e.time};
    host.StartCoroutine(inlined ? RollInline(&s) : Roll(&s, 2));
    StepFrames(e, 5);
    runs[inlined] = s.lines;
  }
  EXPECT_EQ(runs[0], runs[1]);
}

TEST(ChildSequence, AChildThatNeverWaitsDoesNotHoldTheParentUp) {
  QuietEngine e;
  auto& host = e.CreateObject("dice").AddComponent<Host>();
  Steps s{&e.time};
  host.StartCoroutine(Roll(&s, 0));
  // No frame is stepped: everything up to the parent's own wait happens inside the start call.
  EXPECT_EQ(s.lines, (std::vector<std::string>{"roll raises @0", "spin starts @0", "spin ends @0",
                                               "roll lands @0"}));
}

// Takes one frame per tile, since each step starts in the frame in which the one before it ended.
engine::Sequence Walk(Steps* s, int tiles) {
  s->Add("walk", "starts");
  for (int i = 0; i < tiles; ++i)
    co_await engine::Child(Spin(s, "step" + std::to_string(i), 1));
  s->Add("walk", "ends");
}

engine::Sequence Turn(Steps* s) {
  co_await engine::Child(Roll(s, 1));
  co_await engine::Child(Walk(s, 2));
  s->Add("turn", "ends");
}

TEST(ChildSequence, ChildrenNestAndFollowEachOther) {
  QuietEngine e;
  auto& host = e.CreateObject("player").AddComponent<Host>();
  Steps s{&e.time};
  host.StartCoroutine(Turn(&s));
  // The turn needs four frames: one for the spin, one for the roll's own wait and two for the
  // tiles. The spare steps would show any line written too late.
  StepFrames(e, 6);
  EXPECT_EQ(s.lines, (std::vector<std::string>{
                         "roll raises @0", "spin starts @0", "spin ends @1", "roll lands @1",
                         "roll reads @2", "walk starts @2", "step0 starts @2", "step0 ends @3",
                         "step1 starts @3", "step1 ends @4", "walk ends @4", "turn ends @4"}));
  EXPECT_EQ(e.sequences.runningCount(), 0u);
}

// Only the parent carries a note here, so the freeing of the child leaves no line.
engine::Sequence Guarded(Steps* s, std::string who, int frames) {
  Farewell note{s, who};
  co_await engine::Child(Spin(s, who + ".child", frames));
  s->Add(who, "goes on");
}

// Carries a note of its own, so that a test can see whether child or parent is freed first.
engine::Sequence GuardedChild(Steps* s, std::string who, int frames) {
  Farewell note{s, who};
  for (int i = 0; i < frames; ++i)
    co_await engine::NextFrame();
  s->Add(who, "ends");
}

engine::Sequence GuardedParent(Steps* s) {
  Farewell note{s, "parent"};
  co_await engine::Child(GuardedChild(s, "child", 5));
  s->Add("parent", "goes on");
}

TEST(ChildSequence, StoppingTheParentStopsTheChildAndFreesTheChildFirst) {
  QuietEngine e;
  auto& host = e.CreateObject("dice").AddComponent<Host>();
  Steps s{&e.time};
  const engine::SequenceHandle h = host.StartCoroutine(GuardedParent(&s));
  StepFrames(e, 2);
  // Parent and waiting child each count as a running sequence.
  EXPECT_EQ(e.sequences.runningCount(), 2u);
  host.StopCoroutine(h);
  // The notes are already there without another step, so stopping frees both frames inside the
  // call.
  EXPECT_EQ(s.lines, (std::vector<std::string>{"child freed", "parent freed"}));
  EXPECT_EQ(e.sequences.runningCount(), 0u);
  StepFrames(e, 10);
  EXPECT_EQ(s.lines.size(), 2u) << "neither goes on";
}

TEST(ChildSequence, DestroyingTheOwnerEndsParentAndChild) {
  struct Case {
    const char* label;
    void (*end)(engine::Engine&, Host&);
  };
  const Case cases[] = {
      {"component destroyed", [](engine::Engine& e, Host& h) { e.Destroy(h); }},
      {"object destroyed", [](engine::Engine& e, Host& h) { e.Destroy(h.gameObject()); }},
      {"StopAllCoroutines", [](engine::Engine&, Host& h) { h.StopAllCoroutines(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    QuietEngine e;
    auto& host = e.CreateObject("dice").AddComponent<Host>();
    Steps s{&e.time};
    host.StartCoroutine(Guarded(&s, "roll", 5));
    e.Step(kFrame);
    c.end(e, host);
    // Destroying takes effect during a step, so the count is read only after one. The host must
    // not be used from here on.
    e.Step(kFrame);
    EXPECT_EQ(e.sequences.runningCount(), 0u);
    StepFrames(e, 10);
    // The child's end and the parent's next step are both absent, although ten more frames would
    // have covered the five waits.
    EXPECT_EQ(s.lines, (std::vector<std::string>{"roll.child starts @0", "roll freed"}));
  }
}

// The child stops its own parent, as a step that ends the whole turn would.
engine::Sequence StopsItsParent(Steps* s, Host* host, engine::SequenceHandle* parent) {
  s->Add("child", "stops the parent");
  // The handle is read through the pointer only when this step runs, by which time the test has
  // filled it in.
  host->StopCoroutine(*parent);
  co_return;
}

engine::Sequence ParentOfAStopper(Steps* s, Host* host, engine::SequenceHandle* self) {
  // This wait is needed: without it the child would run inside the start call, before the returned
  // handle is stored, and would find an empty one to stop.
  co_await engine::NextFrame();
  co_await engine::Child(StopsItsParent(s, host, self));
  s->Add("parent", "goes on");
}

TEST(ChildSequence, AParentStoppedByItsChildDoesNotGoOn) {
  QuietEngine e;
  auto& host = e.CreateObject("dice").AddComponent<Host>();
  Steps s{&e.time};
  engine::SequenceHandle parent;
  // The sequence gets the address of a handle that is assigned only when this call returns.
  parent = host.StartCoroutine(ParentOfAStopper(&s, &host, &parent));
  StepFrames(e, 3);
  EXPECT_EQ(s.lines, (std::vector<std::string>{"child stops the parent @1"}));
  EXPECT_EQ(e.sequences.runningCount(), 0u);
}

TEST(ChildSequence, TheChildsWaitsFollowTheGameClock) {
  QuietEngine e;
  auto& host = e.CreateObject("dice").AddComponent<Host>();
  Steps s{&e.time};
  // The recorder is passed as a parameter, not captured: parameters are kept in the coroutine's
  // frame, while captures would go with the temporary lambda.
  host.StartCoroutine([](Steps* st) -> engine::Sequence {
    co_await engine::Child([](Steps* in) -> engine::Sequence {
      co_await engine::WaitSeconds(1.0);
      in->Add("child", "ends");
    }(st));
    st->Add("parent", "goes on");
  }(&s));
  e.time.timeScale = 0.0f; // the home confirmation pauses the game
  StepFrames(e, 90);
  EXPECT_TRUE(s.lines.empty());
  e.time.timeScale = 1.0f;
  StepFrames(e, 45);
  // The 90 paused frames still count as frames but add nothing to the wait; the 45 after them make
  // up the one second, hence frame 135 for child and parent alike.
  EXPECT_EQ(s.lines, (std::vector<std::string>{"child ends @135", "parent goes on @135"}));
}

} // namespace

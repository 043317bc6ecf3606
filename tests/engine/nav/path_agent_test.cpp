/*
 * Drives a path agent through whole engine frames and checks where it ends up, how it faces and
 * when it searches for a path. A Walker supplies one engine, one object and its agent; each test
 * sets speed or destination first, steps frames, then reads position or counters. A frame lasts
 * 1/45 s, so 45 frames make one second and distances can be worked out as speed times time. The
 * later tests register callbacks that run just before a search and check their order, timing and
 * freedom to alter the agent.
 */
#include "engine/nav/path_agent.hpp"

#include <gtest/gtest.h>

#include "tests/engine/engine_test_support.hpp"

namespace {

using engine::vec3;
using engine_tests::ExpectNear;
using engine_tests::kFrame;
using engine_tests::QuietEngine;
using engine_tests::StepFrames;

// The engine must stay the first member, because both references below are initialised from it in
// declaration order.
struct Walker {
  QuietEngine e;
  engine::SceneObject& piece = e.CreateObject("piece");
  engine::PathAgent& agent = piece.AddComponent<engine::PathAgent>();
};

TEST(PathAgent, WalksAtItsSpeedAndStopsOnTheDestination) {
  struct Case {
    float speed;
    vec3 destination;
  };
  for (const Case c : {Case{3.5f, {10, 0, 0}}, Case{2.0f, {0, 0, -6}}, Case{7.0f, {-3, 0, 4}}}) {
    SCOPED_TRACE(testing::Message() << "speed " << c.speed);
    Walker w;
    w.agent.speed = c.speed;
    w.agent.SetDestination(c.destination);
    StepFrames(w.e, 45);
    // After one second the distance walked equals the speed, capped by the length of the trip: 3.5
    // of 10, 2 of 6, and 5 of 5 for the agent whose speed is 7.
    EXPECT_NEAR(glm::length(w.piece.WorldPosition()), std::min(c.speed, glm::length(c.destination)),
                1e-3f);
    // Five more seconds are ample, as the longest trip takes 6 / 2 = 3 s; the surplus shows that
    // the agent does not overshoot or drift once it has arrived.
    StepFrames(w.e, 45 * 5);
    ExpectNear(w.piece.WorldPosition(), c.destination);
    EXPECT_NEAR(w.agent.remainingDistance(), 0.0f, 1e-3f);
  }
}

TEST(PathAgent, TurnsToFaceTheWayItWalks) {
  Walker w;
  w.agent.SetDestination({10, 0, 0});
  StepFrames(w.e, 30);
  ExpectNear(w.piece.Forward(), {1, 0, 0});
}

TEST(PathAgent, ClimbsToTheDestinationsHeightOnTheWay) {
  Walker w;
  w.agent.speed = 4.0f;
  w.agent.SetDestination({8, 2, 0});
  StepFrames(w.e, 45);
  // Speed is counted over the ground: 4 units in one second gives x = 4. Counted along the slope
  // it would give only about 3.88.
  EXPECT_NEAR(w.piece.WorldPosition().x, 4.0f, 1e-3f);
  // Half the ground distance is covered, so half the height of 2 is gained. The height has a
  // looser tolerance than x.
  EXPECT_NEAR(w.piece.WorldPosition().y, 1.0f, 0.05f);
  StepFrames(w.e, 60);
  ExpectNear(w.piece.WorldPosition(), {8, 2, 0});
}

TEST(PathAgent, StopsShortByItsStoppingDistance) {
  Walker w;
  w.agent.stoppingDistance = 1.5f;
  w.agent.SetDestination({0, 0, 10});
  StepFrames(w.e, 200);
  // 10 - 1.5 = 8.5 along the line to the destination.
  ExpectNear(w.piece.WorldPosition(), {0, 0, 8.5f});
}

TEST(PathAgent, PausedClockHoldsItStill) {
  Walker w;
  w.agent.SetDestination({10, 0, 0});
  StepFrames(w.e, 10);
  const vec3 at = w.piece.WorldPosition();
  // The search count is kept too, since 100 frames are 2.2 s of real time and a repeat timer that
  // ignored the time scale would search several times.
  const int searches = w.agent.searchCount();
  w.e.time.timeScale = 0.0f;
  StepFrames(w.e, 100);
  EXPECT_EQ(w.piece.WorldPosition(), at);
  EXPECT_EQ(w.agent.searchCount(), searches);
}

TEST(PathAgent, BeforeSearchCallbacksRunBeforeEachSearchOnADestinationChangeAndAtTheInterval) {
  Walker w;
  std::vector<int> searchesSeen; // the count of searches done when each callback ran
  std::vector<uint64_t> frames;
  w.agent.AddBeforeSearch([&] {
    searchesSeen.push_back(w.agent.searchCount());
    frames.push_back(w.e.time.frameCount);
  });
  StepFrames(w.e, 30);
  EXPECT_TRUE(frames.empty()) << "no destination, no search";

  w.agent.SetDestination({100, 0, 0});
  w.agent.SetDestination({100, 0, 0}); // the same again is no change
  // 22 frames are 0.489 s, short of the interval, so the repeat falls on the 23rd: 31 + 23 = 54,
  // then 54 + 23 = 77.
  StepFrames(w.e, 47);                 // frames 31..77
  // A search at once, then every 0.5 s (23 frames of 1/45 s).
  EXPECT_EQ(frames, (std::vector<uint64_t>{31, 54, 77}));
  // The count rises only after the callbacks have run, so the first callback sees 0.
  EXPECT_EQ(searchesSeen, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(w.agent.searchCount(), 3);

  w.agent.SetDestination({100, 0, 5}); // a change searches in the next frame
  // This is one frame after the search at 77, so only the changed destination can have caused it,
  // not the interval.
  w.e.Step(kFrame);
  EXPECT_EQ(frames.back(), 78u);
}

TEST(PathAgent, CallbackMayMoveTheDestinationOfTheSearchItPrecedes) {
  Walker w;
  // The callback sets the same point before every search; from the second time on that is no
  // change.
  w.agent.AddBeforeSearch([&] { w.agent.SetDestination({0, 0, -4}); });
  w.agent.SetDestination({50, 0, 0});
  StepFrames(w.e, 100);
  ExpectNear(w.piece.WorldPosition(), {0, 0, -4});
  EXPECT_EQ(w.agent.destination(), vec3(0, 0, -4));
}

TEST(PathAgent, RemovedCallbackNoLongerRuns) {
  Walker w;
  int a = 0;
  int b = 0;
  const int ta = w.agent.AddBeforeSearch([&] { ++a; });
  w.agent.AddBeforeSearch([&] { ++b; });
  w.agent.SetDestination({5, 0, 0});
  w.e.Step(kFrame);
  w.agent.RemoveBeforeSearch(ta);
  w.agent.RemoveBeforeSearch(12345); // unknown: harmless
  // A new destination forces a second search, which only the callback still registered should
  // notice.
  w.agent.SetDestination({6, 0, 0});
  w.e.Step(kFrame);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
}

TEST(PathAgent, CallbacksMayAddAndRemoveCallbacksWhileTheyRun) {
  Walker w;
  std::vector<std::string> ran;
  // Declared before the lambda, which captures it by reference. The callback first runs in a later
  // step, when the token has already been assigned.
  int self = 0;
  self = w.agent.AddBeforeSearch([&] {
    ran.push_back("once");
    w.agent.RemoveBeforeSearch(self);
    for (int i = 0; i < 16; ++i) // enough to move the list's storage
      w.agent.AddBeforeSearch([&ran] { ran.push_back("added"); });
  });
  w.agent.AddBeforeSearch([&] { ran.push_back("second"); });
  w.agent.SetDestination({5, 0, 0});
  w.e.Step(kFrame);
  EXPECT_EQ(ran, (std::vector<std::string>{"once", "second"}))
      << "callbacks added during a search wait for the next one";
  ran.clear();
  w.agent.SetDestination({6, 0, 0});
  w.e.Step(kFrame);
  // The 16 callbacks added last time plus "second"; "once" has removed itself. Registration order
  // holds, so "second" comes first.
  ASSERT_EQ(ran.size(), 17u);
  EXPECT_EQ(ran.front(), "second");
}

} // namespace

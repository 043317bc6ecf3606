/*
 * Checks that posted jobs run in order on the thread that drains the queue, and that a job posted
 * during a drain waits for the next one.
 */
#include "engine/core/main_thread_queue.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
#include <thread>
#define TAVLON_TEST_THREADS 1
#endif

namespace {

TEST(MainThreadQueue, DrainRunsWhatWasPostedBeforeItInOrder) {
  engine::MainThreadQueue q;
  std::vector<int> ran;
  q.Post([&] { ran.push_back(1); });
  q.Post([&] {
    ran.push_back(2);
    q.Post([&] { ran.push_back(3); }); // waits for the next drain
  });
  EXPECT_FALSE(q.empty());
  q.Drain();
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));
  EXPECT_FALSE(q.empty());
  q.Drain();
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(q.empty());
  q.Drain(); // nothing to do
}

TEST(MainThreadQueue, WorkPostedFromOtherThreadsRunsOnTheDrainingThread) {
#ifndef TAVLON_TEST_THREADS
  GTEST_SKIP() << "this build has no threads";
#else
  engine::MainThreadQueue q;
  constexpr int kThreads = 4;
  constexpr int kEach = 500;
  std::atomic<int> ranElsewhere{0};
  // A plain int is enough because jobs run only on the draining thread; the atomic above is for
  // the case this test is meant to catch.
  int ran = 0;
  const auto mainId = std::this_thread::get_id();
  std::vector<std::thread> workers;
  for (int t = 0; t < kThreads; ++t) {
    workers.emplace_back([&] {
      for (int i = 0; i < kEach; ++i) {
        q.Post([&] {
          ++ran;
          if (std::this_thread::get_id() != mainId)
            ++ranElsewhere;
        });
      }
    });
  }
  // Drains while the workers are still posting, so both sides use the queue at the same time,
  // until all 4 * 500 = 2000 jobs have run.
  while (ran < kThreads * kEach)
    q.Drain();
  for (auto& w : workers)
    w.join();
  q.Drain();
  EXPECT_EQ(ran, kThreads * kEach);
  EXPECT_EQ(ranElsewhere.load(), 0);
#endif
}

} // namespace

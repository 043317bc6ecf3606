#include "engine/core/object_pool.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define TAVLON_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TAVLON_TEST_ASAN 1
#endif
#endif
#ifndef TAVLON_TEST_ASAN
#define TAVLON_TEST_ASAN 0
#endif
#if TAVLON_TEST_ASAN
#include <sanitizer/asan_interface.h>
// The sanitizer's runtime has it with every compiler; not every compiler ships its header.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#elif defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/core/engine.hpp"
#include "tests/engine/engine_test_support.hpp"

namespace {

using engine_tests::QuietEngine;

class Counter : public engine::Component {
public:
  int updates = 0;
  void Update() override { ++updates; }
};

std::uintptr_t Address(const void* p) {
  return reinterpret_cast<std::uintptr_t>(p);
}

// What the frame's passes rely on: what a scene makes in a row lies in a row, one block after
// the other, each object starting on a cache line.
// Sorted, the addresses step by one block, save at a slab boundary or two; each on a line.
void ExpectSideBySide(std::vector<std::uintptr_t> at) {
  std::sort(at.begin(), at.end());
  const std::uintptr_t stride = at[1] - at[0];
  size_t adjacent = 0;
  for (size_t i = 0; i + 1 < at.size(); ++i)
    adjacent += at[i + 1] - at[i] == stride ? 1 : 0;
  EXPECT_GE(adjacent, at.size() - 3);
  for (std::uintptr_t a : at)
    EXPECT_EQ(a % 64, 0u) << "a block of a line or more starts on a line";
}

// What the frame's passes rely on: what a scene makes in a row lies in a row.
TEST(ObjectPool, ObjectsAndComponentsMadeInARowLieSideBySide) {
  QuietEngine e;
  auto& board = e.CreateObject("board");
  std::vector<std::uintptr_t> tiles;
  std::vector<std::uintptr_t> counters;
  Counter* last = nullptr;
  for (int i = 0; i < 64; ++i) {
    auto& tile = board.CreateChild("tile");
    last = &tile.AddComponent<Counter>();
    tiles.push_back(Address(&tile));
    counters.push_back(Address(last));
  }
  ExpectSideBySide(tiles);
  ExpectSideBySide(counters);
  e.Step(engine_tests::kFrame);
  e.Step(engine_tests::kFrame);
  EXPECT_EQ(last->updates, 2);
}

TEST(ObjectPool, AFreedBlockIsTheNextOfItsSize) {
  void* a = engine::object_pool::Allocate(200);
  engine::object_pool::Release(a, 200);
  void* b = engine::object_pool::Allocate(200);
  EXPECT_EQ(a, b);
  void* big = engine::object_pool::Allocate(4096); // beyond the pool: the heap's
  std::memset(big, 1, 4096);
  engine::object_pool::Release(big, 4096);
  engine::object_pool::Release(b, 200);
}

// Blocks made on a thread that has ended stay valid and can be freed anywhere; what the ended
// thread kept goes to the threads after it.
TEST(ObjectPool, BlocksOutliveTheThreadThatMadeThem) {
  if constexpr (!engine_tests::kBuildHasThreads)
    GTEST_SKIP() << "this build has no threads";
  constexpr size_t kSize = 176;
  std::vector<void*> kept;
  std::vector<void*> freedThere;
  std::thread([&] {
    for (int i = 0; i < 100; ++i) {
      void* p = engine::object_pool::Allocate(kSize);
      std::memset(p, 7, kSize);
      (i % 2 == 0 ? kept : freedThere).push_back(p);
    }
    for (void* p : freedThere)
      engine::object_pool::Release(p, kSize);
  }).join();
  for (void* p : kept) {
    EXPECT_EQ(static_cast<unsigned char*>(p)[kSize - 1], 7);
    engine::object_pool::Release(p, kSize);
  }
  std::vector<void*> reused;
  std::thread([&] {
    for (int i = 0; i < 50; ++i)
      reused.push_back(engine::object_pool::Allocate(kSize));
  }).join();
  size_t handedOver = 0;
  for (void* p : reused)
    handedOver += std::count(freedThere.begin(), freedThere.end(), p);
  EXPECT_EQ(handedOver, reused.size());
  for (void* p : reused)
    engine::object_pool::Release(p, kSize);
}

// Bytes the heap has handed out and not had back, whichever allocator this build runs on.
std::size_t HeapBytesInUse() {
#if TAVLON_TEST_ASAN
  return __sanitizer_get_current_allocated_bytes();
#elif defined(__GLIBC__)
  return mallinfo2().uordblks;
#else
  return 0;
#endif
}

// What a thread_local destroyed after its thread's pool saw: a block made then, and how much
// heap it took.
struct LateBlock {
  void* block = nullptr;
  std::size_t heapBytes = 0;
  bool found = false;
};
LateBlock late;

// Constructed before the thread first uses the pool, so destroyed after the pool's blocks of
// the thread are gone. It then asks for 72 bytes (a block of the 128-byte class) until the pool
// has to make one, and gives them all back.
struct AllocatesWhileItsThreadEnds {
  ~AllocatesWhileItsThreadEnds() {
    std::vector<void*> taken;
    taken.reserve(1 << 16);
    for (int i = 0; i < (1 << 16) && !late.found; ++i) {
      const std::size_t before = HeapBytesInUse();
      void* block = engine::object_pool::Allocate(72);
      const std::size_t after = HeapBytesInUse();
      taken.push_back(block);
      if (after > before) {
        late = {block, after - before, true};
        taken.pop_back();
      }
    }
    for (void* block : taken)
      engine::object_pool::Release(block, 72);
    if (late.found) // last: on top of what the next thread takes over
      engine::object_pool::Release(late.block, 72);
  }
  void Touch() {}
};

// Once a block made after its thread's pool was torn down went back into the wrong size class:
// asked for 128 bytes, the pool handed out a block that held 72.
TEST(ObjectPool, ABlockMadeAfterItsThreadsPoolEndedHoldsItsWholeClass) {
  if constexpr (!engine_tests::kBuildHasThreads)
    GTEST_SKIP() << "this build has no threads";
  if (HeapBytesInUse() == 0)
    GTEST_SKIP() << "this allocator says nothing of what it holds";
  std::thread([] {
    static thread_local AllocatesWhileItsThreadEnds lateUser;
    lateUser.Touch(); // made now, before the pool's blocks of this thread
    engine::object_pool::Release(engine::object_pool::Allocate(32), 32);
  }).join();
  ASSERT_TRUE(late.found) << "the pool never had to make a block for the ended thread";
  EXPECT_GE(late.heapBytes, 128u) << "a block of the 128-byte class holds 128 bytes";

  void* reused = nullptr;
  std::thread([&reused] {
    reused = engine::object_pool::Allocate(128);
    std::memset(reused, 0x5a, 128); // under AddressSanitizer, a block too small is reported here
  }).join();
  EXPECT_EQ(reused, late.block) << "the ended thread's block is the next of its class";
  engine::object_pool::Release(reused, 128);
}

// The allocation count is each thread's own, added up when read: what the threads handed out is
// all there, while they run and after they have ended.
TEST(ObjectPool, BlocksHandedOutAddsUpEveryThreadsCount) {
  if constexpr (!engine_tests::kBuildHasThreads)
    GTEST_SKIP() << "this build has no threads";
  constexpr int kEach = 1000;
  const std::uint64_t before = engine::object_pool::BlocksHandedOut();
  std::mutex lock;
  std::condition_variable changed;
  int ready = 0;
  bool finish = false;
  auto work = [&](std::size_t size) {
    std::vector<void*> blocks;
    for (int i = 0; i < kEach; ++i)
      blocks.push_back(engine::object_pool::Allocate(size));
    for (void* b : blocks)
      engine::object_pool::Release(b, size);
    std::unique_lock guard(lock);
    ++ready;
    changed.notify_all();
    changed.wait(guard, [&] { return finish; });
  };
  std::thread a(work, 48), b(work, 300);
  {
    std::unique_lock guard(lock);
    changed.wait(guard, [&] { return ready == 2; });
  }
  EXPECT_EQ(engine::object_pool::BlocksHandedOut() - before, 2u * kEach) << "while they run";
  {
    std::lock_guard guard(lock);
    finish = true;
  }
  changed.notify_all();
  a.join();
  b.join();
  EXPECT_EQ(engine::object_pool::BlocksHandedOut() - before, 2u * kEach) << "after they end";
}

// Under AddressSanitizer the pool poisons every block it holds: a use after free inside the pool
// is reported, as it is for the heap.
TEST(ObjectPool, AUseAfterFreeInsideThePoolIsReported) {
  if (!engine::object_pool::Poisons())
    GTEST_SKIP() << "no AddressSanitizer in this build";
#if TAVLON_TEST_ASAN
  auto* block = static_cast<unsigned char*>(engine::object_pool::Allocate(100));
  EXPECT_FALSE(__asan_region_is_poisoned(block, 100));
  EXPECT_TRUE(__asan_address_is_poisoned(block + 100)) << "past what was asked for";
  engine::object_pool::Release(block, 100);
  for (std::size_t at : {std::size_t{0}, std::size_t{8}, std::size_t{99}, std::size_t{127}})
    EXPECT_TRUE(__asan_address_is_poisoned(block + at)) << at;
  testing::FLAGS_gtest_death_test_style = "threadsafe";
  EXPECT_DEATH(
      {
        volatile unsigned char* freed = block;
        freed[16] = 1;
      },
      "use-after-poison");
  auto* again = static_cast<unsigned char*>(engine::object_pool::Allocate(100));
  EXPECT_EQ(again, block);
  again[99] = 1; // handed out again: usable as any block
  engine::object_pool::Release(again, 100);
#endif
}

} // namespace

#include "engine/core/object_pool.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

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
  if (!engine::object_pool::Pooling())
    GTEST_SKIP() << "this build uses the ordinary heap";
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
  if (!engine::object_pool::Pooling())
    GTEST_SKIP() << "this build uses the ordinary heap";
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
  if (engine::object_pool::Pooling()) {
    size_t handedOver = 0;
    for (void* p : reused)
      handedOver += std::count(freedThere.begin(), freedThere.end(), p);
    EXPECT_EQ(handedOver, reused.size());
  }
  for (void* p : reused)
    engine::object_pool::Release(p, kSize);
}

} // namespace

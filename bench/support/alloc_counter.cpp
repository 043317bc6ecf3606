// Replacement global operator new/delete that count every allocation with one relaxed atomic,
// then hand the work to malloc/free. All forms are replaced (plain, array, nothrow, aligned)
// so that none slips past the count.
#include "bench/support/alloc_counter.hpp"

#include "engine/core/object_pool.hpp"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Constant-initialised, so the counter is ready even for allocations made by static initialisers
// in other sources.
std::atomic<std::uint64_t> gAllocations{0};

// Counts before it tries, so a failed request is counted too. Failure comes back as null, and the
// callers decide whether to throw.
void* Allocate(std::size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, which the throwing forms would take for exhausted memory, so an
  // empty request asks for one byte.
  return std::malloc(size == 0 ? 1 : size);
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  const auto align = static_cast<std::size_t>(alignment);
  void* p = nullptr;
  // posix_memalign rejects an alignment smaller than a pointer. With 8-byte pointers, a request
  // for 4 is raised to 8, while 64 passes unchanged.
  if (posix_memalign(&p, align < sizeof(void*) ? sizeof(void*) : align, size == 0 ? 1 : size) != 0)
    return nullptr;
  return p;
}

void* AllocateOrThrow(std::size_t size) {
  if (void* p = Allocate(size))
    return p;
  throw std::bad_alloc();
}

void* AllocateAlignedOrThrow(std::size_t size, std::align_val_t alignment) {
  if (void* p = AllocateAligned(size, alignment))
    return p;
  throw std::bad_alloc();
}

} // namespace

namespace bench_support {
// The engine's object pool hands out blocks without the heap: those count as allocations too.
std::uint64_t AllocationCount() {
  // Relaxed order is enough because no other data is published through the counter. The two parts
  // are read one after the other, not as one snapshot: 5 heap calls and 3 pool blocks give 8.
  return gAllocations.load(std::memory_order_relaxed) + engine::object_pool::BlocksHandedOut();
}
} // namespace bench_support

void* operator new(std::size_t size) {
  return AllocateOrThrow(size);
}
void* operator new[](std::size_t size) {
  return AllocateOrThrow(size);
}
// The nothrow forms must report failure as null, so they bypass the throwing helper.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return Allocate(size);
}
void* operator new(std::size_t size, std::align_val_t a) {
  return AllocateAlignedOrThrow(size, a);
}
void* operator new[](std::size_t size, std::align_val_t a) {
  return AllocateAlignedOrThrow(size, a);
}
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
  return AllocateAligned(size, a);
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
  return AllocateAligned(size, a);
}

// Frees leave the counter alone, so it is a running total rather than the number of live blocks.
// free accepts null, so deleting null needs no check.
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
// Memory from posix_memalign is released by plain free, so the aligned forms can ignore their
// alignment.
void operator delete(void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
  std::free(p);
}

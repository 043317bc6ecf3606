#include "engine/core/object_pool.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <mutex>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define OBJECT_POOL_POISONS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define OBJECT_POOL_POISONS 1
#endif
#endif

#ifdef OBJECT_POOL_POISONS
#include <sanitizer/asan_interface.h>
#endif

namespace engine::object_pool {

namespace {

constexpr std::size_t kGrain = 16;     // every block size is a multiple of this
constexpr std::size_t kClasses = 65;   // block sizes 16 ... 1024 bytes; larger ones use the heap
constexpr std::size_t kSlab = 1 << 16; // bytes carved at a time
constexpr std::size_t kLine = 64;      // blocks of a line or more start on a cache line

// Under AddressSanitizer a block the pool holds is poisoned whole, so a use after free inside
// the pool is reported as the heap's would be; the pool itself opens the first word of a free
// block only for as long as it reads or writes the link to the next one.
void Poison([[maybe_unused]] void* block, [[maybe_unused]] std::size_t bytes) {
#ifdef OBJECT_POOL_POISONS
  ASAN_POISON_MEMORY_REGION(block, bytes);
#endif
}
void Unpoison([[maybe_unused]] void* block, [[maybe_unused]] std::size_t bytes) {
#ifdef OBJECT_POOL_POISONS
  ASAN_UNPOISON_MEMORY_REGION(block, bytes);
#endif
}

struct FreeBlock {
  FreeBlock* next;
};

FreeBlock* NextOf(FreeBlock* block) {
  Unpoison(block, sizeof(FreeBlock));
  FreeBlock* next = block->next;
  Poison(block, sizeof(FreeBlock));
  return next;
}

// Links `block` (poisoned whole by its releaser, or never handed out) at the front of `list`.
void Push(FreeBlock*& list, void* block) {
  auto* f = static_cast<FreeBlock*>(block);
  Unpoison(f, sizeof(FreeBlock));
  f->next = list;
  Poison(f, sizeof(FreeBlock));
  list = f;
}

FreeBlock* Pop(FreeBlock*& list) {
  FreeBlock* f = list;
  if (f)
    list = NextOf(f);
  return f;
}

// Sizes of a cache line or more are rounded up to whole lines, so that every block of the class
// starts on one (the slabs do) and an object's first line holds its first 64 bytes.
std::size_t ClassOf(std::size_t size) {
  if (size >= kLine)
    size = (size + kLine - 1) / kLine * kLine;
  return (size + kGrain - 1) / kGrain;
}

std::size_t BytesOf(std::size_t cls) {
  return cls * kGrain;
}

struct ThreadBlocks;

// Blocks handed over by threads that ended, every slab ever made (so none is lost), and the
// threads whose counts BlocksHandedOut adds up.
struct Shared {
  std::mutex lock;
  std::array<FreeBlock*, kClasses> free{};
  std::vector<void*> slabs;
  std::vector<const ThreadBlocks*> threads;
  std::uint64_t handedOutByEndedThreads = 0;
};
Shared& shared() {
  static Shared* s = new Shared; // outlives every thread and static object that frees a block
  return *s;
}

// A block of class `cls` made on its own, for a thread whose blocks are gone: it has the whole
// size of its class and its alignment, so that, released into the class like any other block,
// it can be handed out again for any request of that class.
void* LoneBlock(std::size_t cls) {
  const std::size_t bytes = BytesOf(cls);
  return ::operator new (bytes, std::align_val_t{bytes >= kLine ? kLine : kGrain});
}

struct ThreadBlocks {
  std::array<FreeBlock*, kClasses> free{};
  std::array<char*, kClasses> next{};
  std::array<char*, kClasses> end{};
  // Written by this thread only; read, summed with the others', under the shared lock.
  std::atomic<std::uint64_t> handedOut{0};

  ThreadBlocks() {
    Shared& s = shared();
    const std::lock_guard guard(s.lock);
    s.threads.push_back(this);
  }
  ~ThreadBlocks();

  void* Take(std::size_t cls) {
    handedOut.store(handedOut.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
    if (FreeBlock* f = Pop(free[cls]))
      return f;
    if (next[cls] == end[cls] && !Adopt(cls))
      Carve(cls);
    if (FreeBlock* f = Pop(free[cls]))
      return f;
    void* block = next[cls];
    next[cls] += BytesOf(cls);
    return block;
  }

  // Blocks of threads that ended, before a new slab.
  bool Adopt(std::size_t cls) {
    Shared& s = shared();
    const std::lock_guard guard(s.lock);
    if (s.free[cls] == nullptr)
      return false;
    free[cls] = s.free[cls];
    s.free[cls] = nullptr;
    return true;
  }

  void Carve(std::size_t cls) {
    const std::size_t size = BytesOf(cls);
    const std::size_t bytes = kSlab / size * size;
    char* slab = static_cast<char*>(::operator new (bytes, std::align_val_t{kLine}));
    Poison(slab, bytes);
    {
      Shared& s = shared();
      const std::lock_guard guard(s.lock);
      s.slabs.push_back(slab);
    }
    next[cls] = slab;
    end[cls] = slab + bytes;
  }
};

thread_local ThreadBlocks blocks;
thread_local bool threadEnded = false; // trivially destroyed: readable while the thread ends

// What the thread kept goes to the shared blocks, the ones it freed last on top.
ThreadBlocks::~ThreadBlocks() {
  threadEnded = true;
  Shared& s = shared();
  const std::lock_guard guard(s.lock);
  s.handedOutByEndedThreads += handedOut.load(std::memory_order_relaxed);
  s.threads.erase(std::find(s.threads.begin(), s.threads.end(), this));
  for (std::size_t cls = 1; cls < kClasses; ++cls) {
    for (char* b = next[cls]; b != end[cls]; b += BytesOf(cls))
      Push(s.free[cls], b);
    std::vector<FreeBlock*> freed;
    for (FreeBlock* f = free[cls]; f; f = NextOf(f))
      freed.push_back(f);
    for (auto it = freed.rbegin(); it != freed.rend(); ++it)
      Push(s.free[cls], *it);
  }
}

// For a thread whose blocks are gone (a thread_local destroyed after them still allocates):
// a shared block of the class, else a lone one of the class's size.
void* TakeAfterTheThreadEnded(std::size_t cls) {
  Shared& s = shared();
  {
    const std::lock_guard guard(s.lock);
    ++s.handedOutByEndedThreads;
    if (FreeBlock* f = Pop(s.free[cls]))
      return f;
  }
  return LoneBlock(cls);
}

} // namespace

void* Allocate(std::size_t size) {
  const std::size_t cls = ClassOf(size);
  if (cls == 0 || cls >= kClasses)
    return ::operator new(size);
  void* block = threadEnded ? TakeAfterTheThreadEnded(cls) : blocks.Take(cls);
  Unpoison(block, size); // only what was asked for: a write past it is reported too
  return block;
}

void Release(void* block, std::size_t size) noexcept {
  if (block == nullptr)
    return;
  const std::size_t cls = ClassOf(size);
  if (cls == 0 || cls >= kClasses) {
    ::operator delete(block);
    return;
  }
  Poison(block, BytesOf(cls));
  if (threadEnded) {
    Shared& s = shared();
    const std::lock_guard guard(s.lock);
    Push(s.free[cls], block);
    return;
  }
  Push(blocks.free[cls], block);
}

bool Poisons() {
#ifdef OBJECT_POOL_POISONS
  return true;
#else
  return false;
#endif
}

std::uint64_t BlocksHandedOut() {
  Shared& s = shared();
  const std::lock_guard guard(s.lock);
  std::uint64_t total = s.handedOutByEndedThreads;
  for (const ThreadBlocks* thread : s.threads)
    total += thread->handedOut.load(std::memory_order_relaxed);
  return total;
}

} // namespace engine::object_pool

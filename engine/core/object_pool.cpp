#include "engine/core/object_pool.hpp"

#include <array>
#include <atomic>
#include <mutex>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define TAVLON_POOL_OFF 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TAVLON_POOL_OFF 1
#endif
#endif

namespace engine::object_pool {

#ifdef TAVLON_POOL_OFF

void* Allocate(std::size_t size) {
  return ::operator new(size);
}
void Release(void* block, std::size_t) noexcept {
  ::operator delete(block);
}
bool Pooling() {
  return false;
}
std::uint64_t BlocksHandedOut() {
  return 0;
}

#else

namespace {

constexpr std::size_t kGrain = 16;     // every block size is a multiple of this
constexpr std::size_t kClasses = 65;   // block sizes 16 ... 1024 bytes; larger ones use the heap
constexpr std::size_t kSlab = 1 << 16; // bytes carved at a time
constexpr std::size_t kLine = 64;      // blocks of a line or more start on a cache line

std::atomic<std::uint64_t> handedOut{0};

struct FreeBlock {
  FreeBlock* next;
};

// Sizes of a cache line or more are rounded up to whole lines, so that every block of the class
// starts on one (the slabs do) and an object's first line holds its first 64 bytes.
std::size_t ClassOf(std::size_t size) {
  if (size >= kLine)
    size = (size + kLine - 1) / kLine * kLine;
  return (size + kGrain - 1) / kGrain;
}

// Blocks handed over by threads that ended, and every slab ever made (so none is lost).
struct Shared {
  std::mutex lock;
  std::array<FreeBlock*, kClasses> free{};
  std::vector<void*> slabs;
};
Shared& shared() {
  static Shared* s = new Shared; // outlives every thread and static object that frees a block
  return *s;
}

void Push(FreeBlock*& list, void* block) {
  auto* f = static_cast<FreeBlock*>(block);
  f->next = list;
  list = f;
}

struct ThreadBlocks {
  std::array<FreeBlock*, kClasses> free{};
  std::array<char*, kClasses> next{};
  std::array<char*, kClasses> end{};

  void* Take(std::size_t cls) {
    if (FreeBlock* f = free[cls]) {
      free[cls] = f->next;
      return f;
    }
    if (next[cls] == end[cls] && !Adopt(cls))
      Carve(cls);
    if (FreeBlock* f = free[cls]) {
      free[cls] = f->next;
      return f;
    }
    void* block = next[cls];
    next[cls] += cls * kGrain;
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
    const std::size_t size = cls * kGrain;
    const std::size_t bytes = kSlab / size * size;
    char* slab = static_cast<char*>(::operator new (bytes, std::align_val_t{kLine}));
    {
      Shared& s = shared();
      const std::lock_guard guard(s.lock);
      s.slabs.push_back(slab);
    }
    next[cls] = slab;
    end[cls] = slab + bytes;
  }

  ~ThreadBlocks();
};

thread_local ThreadBlocks blocks;
thread_local bool threadEnded = false; // trivially destroyed: readable while the thread ends

// What the thread kept goes to the shared blocks, the ones it freed last on top.
ThreadBlocks::~ThreadBlocks() {
  threadEnded = true;
  Shared& s = shared();
  const std::lock_guard guard(s.lock);
  for (std::size_t cls = 1; cls < kClasses; ++cls) {
    for (char* b = next[cls]; b != end[cls]; b += cls * kGrain)
      Push(s.free[cls], b);
    std::vector<FreeBlock*> freed;
    for (FreeBlock* f = free[cls]; f; f = f->next)
      freed.push_back(f);
    for (auto it = freed.rbegin(); it != freed.rend(); ++it)
      Push(s.free[cls], *it);
  }
}

} // namespace

void* Allocate(std::size_t size) {
  const std::size_t cls = ClassOf(size);
  if (cls == 0 || cls >= kClasses)
    return ::operator new(size);
  handedOut.fetch_add(1, std::memory_order_relaxed);
  if (threadEnded) {
    Shared& s = shared();
    {
      const std::lock_guard guard(s.lock);
      if (FreeBlock* f = s.free[cls]) {
        s.free[cls] = f->next;
        return f;
      }
    }
    return ::operator new(size); // joins the shared blocks when it is released
  }
  return blocks.Take(cls);
}

void Release(void* block, std::size_t size) noexcept {
  if (block == nullptr)
    return;
  const std::size_t cls = ClassOf(size);
  if (cls == 0 || cls >= kClasses) {
    ::operator delete(block);
    return;
  }
  if (threadEnded) {
    Shared& s = shared();
    const std::lock_guard guard(s.lock);
    Push(s.free[cls], block);
    return;
  }
  Push(blocks.free[cls], block);
}

bool Pooling() {
  return true;
}

std::uint64_t BlocksHandedOut() {
  return handedOut.load(std::memory_order_relaxed);
}

#endif

} // namespace engine::object_pool

#pragma once
// Where scene objects and components live: blocks of equal size carved one after another from
// large slabs, so that the objects a scene makes in a row lie side by side in memory and a
// frame's pass over them reads memory in order instead of jumping around the heap. A freed
// block is reused for the next object of its size. Each thread keeps its own blocks (an engine
// belongs to one thread); a thread that ends hands what it kept to the others. Builds with
// AddressSanitizer use the ordinary heap, so that every use after free is still caught.
#include <cstddef>
#include <cstdint>
#include <new>

namespace engine::object_pool {

void* Allocate(std::size_t size);
void Release(void* block, std::size_t size) noexcept;
// False where the pool hands every request to the ordinary heap (AddressSanitizer builds).
bool Pooling();
// Blocks handed out from the pool since the process started, on every thread (a reused block
// makes no heap allocation, but the benchmarks' allocation counts must still see it).
std::uint64_t BlocksHandedOut();

// Class-level operator new and delete that draw from the pool (over-aligned types go to the
// ordinary heap).
struct Pooled {
  static void* operator new(std::size_t size) { return Allocate(size); }
  static void operator delete(void* block, std::size_t size) noexcept { Release(block, size); }
  static void* operator new(std::size_t size, std::align_val_t align) {
    return ::operator new(size, align);
  }
  static void operator delete(void* block, std::size_t, std::align_val_t align) noexcept {
    ::operator delete(block, align);
  }
};

} // namespace engine::object_pool

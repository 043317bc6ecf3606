#pragma once
// Where scene objects and components live: blocks of equal size carved one after another from
// large slabs, so that the objects a scene makes in a row lie side by side in memory and a
// frame's pass over them reads memory in order instead of jumping around the heap. A freed
// block is reused for the next object of its size. Each thread keeps its own blocks (an engine
// belongs to one thread); a thread that ends hands what it kept to the others. A block always
// goes back to the size class it was made for, and holds that class's whole size, even when a
// thread's blocks are gone (a thread_local destroyed after them still allocates and frees).
// Builds with AddressSanitizer pool too, with every block the pool holds poisoned, so a use
// after free inside the pool is reported as one in the heap is.
#include <cstddef>
#include <cstdint>
#include <new>

namespace engine::object_pool {

void* Allocate(std::size_t size);
void Release(void* block, std::size_t size) noexcept;
// Whether the blocks the pool holds are poisoned (AddressSanitizer builds).
bool Poisons();
// Blocks handed out from the pool since the process started, on every thread (a reused block
// makes no heap allocation, but the benchmarks' allocation counts must still see it). Each
// thread counts its own; they are added up here, so counting costs an allocation no shared
// write.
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

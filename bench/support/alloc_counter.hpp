#pragma once
// Counts heap allocations made through operator new anywhere in the process (the global
// operators are replaced in alloc_counter.cpp, which every benchmark links), and blocks handed
// out by the engine's object pool. Benchmarks read the count before and after the code they
// measure.
#include <cstdint>

namespace bench_support {

// Allocations since the process started, on every thread.
std::uint64_t AllocationCount();

// Allocations made between its construction and `count()`.
class AllocationTally {
public:
  AllocationTally() : start_(AllocationCount()) {}
  std::uint64_t count() const { return AllocationCount() - start_; }

private:
  std::uint64_t start_;
};

} // namespace bench_support

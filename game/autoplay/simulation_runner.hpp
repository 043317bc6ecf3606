#pragma once
// Many simulated games at once: the seeds of a range are handed out to worker threads, each
// playing one game at a time with an engine of its own, adding it to a summary of its own; the
// summaries are added up at the end, so the result does not depend on the number of threads or
// on which thread played which seed.
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "game/autoplay/simulation_summary.hpp"

namespace game {

struct SeedRange {
  std::uint64_t first = 1;
  std::uint64_t count = 0;
};

// Part `index` (0-based) of `shards` equal parts of `range`: a contiguous block, the earlier
// blocks one seed longer where the count does not divide evenly. The parts cover the range once.
SeedRange ShardOf(SeedRange range, std::uint64_t index, std::uint64_t shards);

struct SimulationRun {
  SeedRange seeds;
  unsigned threads = 1;
  // Called now and then from the workers with the games finished so far (from any thread).
  std::function<void(std::uint64_t done)> progress;
};

// Plays every seed of `run.seeds` and adds the games to `summary`.
void RunSimulation(const SimulationSetup& setup, const SimulationRun& run,
                   SimulationSummary& summary);

} // namespace game

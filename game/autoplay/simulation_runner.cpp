/*
 * Divides seed ranges into shards and plays a range on several threads. Workers draw the next seed
 * from a shared counter, so a long game holds up only its own thread, and the separate summaries
 * are merged after all have joined.
 */
#include "game/autoplay/simulation_runner.hpp"

#include <algorithm>
#include <thread>
#include <vector>

namespace game {

// The first shards take one seed more when the division leaves a remainder: 10 seeds in 3 shards
// give 4, 3 and 3, at offsets 0, 4 and 7.
SeedRange ShardOf(SeedRange range, std::uint64_t index, std::uint64_t shards) {
  if (shards == 0 || index >= shards)
    return {range.first, 0};
  const std::uint64_t base = range.count / shards;
  const std::uint64_t extra = range.count % shards;
  const std::uint64_t offset = index * base + std::min(index, extra);
  return {range.first + offset, base + (index < extra ? 1 : 0)};
}

void RunSimulation(const SimulationSetup& setup, const SimulationRun& run,
                   SimulationSummary& summary) {
  const unsigned threads = static_cast<unsigned>(
      std::clamp<std::uint64_t>(run.threads, 1, std::max<std::uint64_t>(run.seeds.count, 1)));
  std::atomic<std::uint64_t> next{0};
  std::atomic<std::uint64_t> done{0};
  // Each worker adds to a summary of its own: nothing a game changes is shared.
  std::vector<SimulationSummary> parts;
  // All parts exist before a thread starts; growing the vector later would break the workers'
  // references.
  for (unsigned t = 0; t < threads; ++t)
    parts.push_back(StartSummary(*setup.content, setup.policy, summary.levelsFile));
  auto work = [&](SimulationSummary& part) {
    for (;;) {
      const std::uint64_t i = next.fetch_add(1, std::memory_order_relaxed);
      if (i >= run.seeds.count)
        return;
      AddGame(part, PlaySimulatedGame(setup, run.seeds.first + i));
      const std::uint64_t finished = done.fetch_add(1, std::memory_order_relaxed) + 1;
      // Called on the worker threads, possibly at once and with counts out of order.
      if (run.progress)
        run.progress(finished);
    }
  };
  if (threads == 1) {
    work(parts[0]);
  } else {
    std::vector<std::thread> workers;
    workers.reserve(threads);
    for (unsigned t = 0; t < threads; ++t)
      workers.emplace_back(work, std::ref(parts[t]));
    for (std::thread& worker : workers)
      worker.join();
  }
  for (const SimulationSummary& part : parts)
    (void)MergeSummary(summary, part); // same policy and content, disjoint seeds: cannot fail
}

} // namespace game

// `tavlon simulate --merge`: reading a shard's summary that lists its seeds as 200,000 ranges in
// falling order (the worst order for a reader that inserts them one by one), then merging it
// with another of 200,000 ranges that interleave with them. Goal: the whole at most 0.3 s
// (merge_s). The ranges are kept apart by one seed, so none of them join.
//
//   build/release/bench/summary_merge --benchmark_repetitions=5
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>

#include "game/autoplay/simulation_summary.hpp"
#include "game/content/level_content.hpp"

namespace {

constexpr std::uint64_t kRanges = 200'000;

std::string AssetsDir() {
  return (std::filesystem::path(__FILE__).parent_path().parent_path() / "assets").string();
}

// A summary of no games whose seeds are the ranges [4i + first, 4i + first] for i from
// kRanges - 1 down to 0, as a file lists them.
std::string FallingRanges(const game::GameContent& content, std::uint64_t first) {
  const std::string empty = game::SummaryJson(game::StartSummary(content, {}, "levels.json"));
  const std::string hole = "\"seeds\": []";
  std::string seeds = "\"seeds\": [";
  for (std::uint64_t i = kRanges; i-- > 0;) {
    const std::string seed = std::to_string(4 * i + first);
    seeds += "[" + seed + "," + seed + "]";
    if (i > 0)
      seeds += ',';
  }
  seeds += ']';
  std::string text = empty;
  text.replace(text.find(hole), hole.size(), seeds);
  return text;
}

void BM_MergeFallingRanges(benchmark::State& state) {
  auto content = game::LoadContent(AssetsDir());
  if (!content) {
    state.SkipWithError("the assets did not load");
    return;
  }
  const std::string a = FallingRanges(content.value(), 1);
  const std::string b = FallingRanges(content.value(), 3);
  double seconds = 0.0;
  std::size_t ranges = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    game::SimulationSummary into, part;
    if (game::ParseSummaryJson(a, "a.json", into) || game::ParseSummaryJson(b, "b.json", part) ||
        game::MergeSummary(into, part)) {
      state.SkipWithError("the summaries did not merge");
      return;
    }
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ranges = into.seeds.size();
    benchmark::DoNotOptimize(into);
  }
  if (ranges != 2 * kRanges) {
    state.SkipWithError("the merge lost ranges");
    return;
  }
  state.counters["merge_s"] = seconds / static_cast<double>(state.iterations());
  state.counters["file_mb"] = static_cast<double>(a.size()) / 1e6;
}
BENCHMARK(BM_MergeFallingRanges)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

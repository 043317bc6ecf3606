// The balance simulator: whole six-level games of the real content played by the polite bot,
// as `tavlon simulate` plays them, on 1, 2, 4, 8 threads and one per core. Every run plays the
// same 180 seeds, so the rates compare: games_per_s (goal: at least 60 on one thread),
// games_per_s_per_thread (goal: at least 15 on every thread count) and scaling_efficiency, the
// per-thread rate against the one-thread rate of the same process.
// games_per_cpu_s divides by the processor time all threads used: on a machine others share, it
// stays near the one-thread rate while the wall-clock rates fall with their load.
//
//   build/release/bench/simulate_run --benchmark_repetitions=3
//   build/release/bench/simulate_run --benchmark_filter=threads:1/ --benchmark_repetitions=5
//
// On a shared machine, read the per-thread rates beside the machine's load (uptime).
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <thread>

#include "engine/log/log.hpp"
#include "game/autoplay/simulation_runner.hpp"
#include "game/content/level_content.hpp"

namespace {

constexpr game::SeedRange kSeeds{1, 180};

std::string AssetsDir() {
  return (std::filesystem::path(__FILE__).parent_path().parent_path() / "assets").string();
}

double oneThreadRate = 0.0; // games per second on one thread, from the first benchmark

void BM_SimulatedGames(benchmark::State& state) {
  auto content = game::LoadContent(AssetsDir());
  if (!content) {
    state.SkipWithError("the assets did not load");
    return;
  }
  engine::Log log;
  log.SetEchoToStderr(false);
  game::SimulationSetup setup;
  setup.content = &content.value();
  setup.frontEnd = game::FrontEndSettingsFrom(content.value().tuning, log);
  const auto threads = static_cast<unsigned>(state.range(0));
  std::uint64_t games = 0, failed = 0;
  double seconds = 0.0, cpuSeconds = 0.0;
  for (auto _ : state) {
    game::SimulationSummary summary = game::StartSummary(content.value(), setup.policy, "");
    const auto start = std::chrono::steady_clock::now();
    const std::clock_t cpuStart = std::clock();
    game::RunSimulation(setup, {kSeeds, threads, {}}, summary);
    cpuSeconds += static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    games += summary.games;
    failed += summary.failed;
  }
  if (failed > 0) {
    state.SkipWithError("a simulated game failed");
    return;
  }
  const double rate = static_cast<double>(games) / seconds;
  if (threads == 1)
    oneThreadRate = rate;
  state.counters["games_per_s"] = rate;
  state.counters["games_per_s_per_thread"] = rate / threads;
  state.counters["games_per_cpu_s"] = static_cast<double>(games) / cpuSeconds;
  if (oneThreadRate > 0.0)
    state.counters["scaling_efficiency"] = rate / threads / oneThreadRate;
}

void ThreadCounts(benchmark::internal::Benchmark* b) {
  const auto cores = static_cast<long>(std::max(1u, std::thread::hardware_concurrency()));
  for (long t : {1L, 2L, 4L, 8L}) {
    if (t < cores)
      b->Arg(t);
  }
  b->Arg(cores);
}
BENCHMARK(BM_SimulatedGames)
    ->Apply(ThreadCounts)
    ->ArgName("threads")
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

} // namespace

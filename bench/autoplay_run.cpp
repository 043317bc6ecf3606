// The unattended game: the whole run from the splash to the main menu after the last level
// with the real content, on one thread, and how many times faster than real time it plays
// (x_real_time: seconds of game time per second of wall time; goal at least 10,000); then what
// the bot and the transcript cost on top of each frame (time and heap allocations; the frames
// on which an event is written allocate its text, the others should not).
//
//   build/release/bench/autoplay_run --benchmark_filter=WholeGame --benchmark_repetitions=5
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>

#include "bench/support/alloc_counter.hpp"
#include "engine/core/engine.hpp"
#include "engine/log/log.hpp"
#include "game/autoplay/autoplay_bot.hpp"
#include "game/autoplay/autoplay_session.hpp"
#include "game/autoplay/transcript.hpp"
#include "game/content/level_content.hpp"
#include "game/scenes/scene_registry.hpp"
#include "platform/headless/headless_platform.hpp"
#include "services/service_settings.hpp"

namespace {

std::string AssetsDir() {
  return (std::filesystem::path(__FILE__).parent_path().parent_path() / "assets").string();
}

services::ServiceSettings Services() {
  services::ServiceSettings s;
  s.eventsInMemoryOnly = true;
  s.adNetwork = game::FastAdNetwork(s.adNetwork);
  return s;
}

void BM_AutoplayWholeGame(benchmark::State& state) {
  auto content = game::LoadContent(AssetsDir());
  if (!content) {
    state.SkipWithError("the assets did not load");
    return;
  }
  double gameSeconds = 0.0;
  std::uint64_t frames = 0;
  for (auto _ : state) {
    engine::Engine e;
    e.log.SetEchoToStderr(false);
    platform::HeadlessPlatform platform(e);
    game::PrepareUnattendedGame(e, Services(), content.value(), game::FrontEndSettings{});
    const game::AutoplayResult r =
        game::RunAutoplay(e, game::AutoplayOptions{}, [](const game::TranscriptEvent&) {});
    if (!r.completed) {
      state.SkipWithError(r.failure.c_str());
      return;
    }
    gameSeconds += r.gameSeconds;
    frames += r.frames;
  }
  const auto runs = static_cast<double>(state.iterations());
  state.counters["game_seconds"] = gameSeconds / runs;
  state.counters["frames"] = static_cast<double>(frames) / runs;
  state.counters["frames_per_s"] =
      benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
  state.counters["x_real_time"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AutoplayWholeGame)->Unit(benchmark::kMillisecond)->UseRealTime();

// Only the look after each frame: the transcript's observation and the bot's decision.
void BM_AutoplayLookPerFrame(benchmark::State& state) {
  auto content = game::LoadContent(AssetsDir());
  if (!content) {
    state.SkipWithError("the assets did not load");
    return;
  }
  engine::Engine e;
  e.log.SetEchoToStderr(false);
  platform::HeadlessPlatform platform(e);
  game::PrepareUnattendedGame(e, Services(), content.value(), game::FrontEndSettings{});
  std::uint64_t events = 0;
  game::Transcript transcript(e, [&events](const game::TranscriptEvent&) { ++events; });
  game::AutoplayBot bot(e, game::BotPolicy{}, 1);
  e.LoadSceneNow(game::kSplashScene);

  std::uint64_t quietAllocations = 0;
  std::uint64_t quietFrames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    e.Step(platform.frameTime());
    if (transcript.gameCompleted()) {
      state.SkipWithError("the game ended before the benchmark did");
      return;
    }
    const std::uint64_t before = events;
    state.ResumeTiming();
    const bench_support::AllocationTally tally;
    transcript.Observe();
    bot.Tick();
    if (events == before) {
      quietAllocations += tally.count();
      ++quietFrames;
    }
  }
  state.counters["allocs_per_quiet_frame"] =
      quietFrames ? static_cast<double>(quietAllocations) / static_cast<double>(quietFrames) : 0;
}
BENCHMARK(BM_AutoplayLookPerFrame)->Unit(benchmark::kMicrosecond)->Iterations(20000);

} // namespace

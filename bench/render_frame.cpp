// One frame of the level-1 game-play scene drawn by the GL renderer on whatever GL the machine
// has off-screen (Mesa's software rasteriser, llvmpipe, on the build machines): play started,
// the heads-up display up, the piece walking. Measured at 540x960 (the window) and 1080x1920
// (the reference layout): the time from the start of the frame's GL work until it is finished
// (glFinish), the draw calls of the frame, and the heap allocations per frame (the whole
// process's: a software rasteriser's own allocations count too). The third argument is 1 when
// the 3D scene's resolution follows the frame times as in the game window (ResolutionScale,
// fed every frame's time, after 120 frames to settle), 0 for full resolution always (as
// screenshots draw). The goals: under 50 draw calls, and a 1080x1920 frame within 22.2 ms
// (45 frames a second).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/support/alloc_counter.hpp"
#include "engine/core/engine.hpp"
#include "engine/log/log.hpp"
#include "engine/prefs/preference_store.hpp"
#include "game/scenes/gameplay_scene.hpp"
#include "platform/gl/resolution_scale.hpp"
#include "platform/glfw/key_shortcuts.hpp"
#include "platform/glfw/offscreen_renderer.hpp"

namespace {

constexpr double kFrame = 1.0 / 45.0;

std::string AssetsDir() {
  return (std::filesystem::path(__FILE__).parent_path().parent_path() / "assets").string();
}

void StepFor(engine::Engine& e, double seconds) {
  for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5); ++i)
    e.Step(kFrame);
}

double TimedFrame(platform::glfw::OffscreenRenderer& offscreen, engine::Engine& e) {
  const auto start = std::chrono::steady_clock::now();
  offscreen.Render(e);
  offscreen.Finish();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_RenderGamePlayFrame(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  platform::gl::RendererOptions renderer;
  const bool adaptive = state.range(2) != 0;
  engine::EngineConfig config;
  config.screenWidth = width;
  config.screenHeight = height;
  engine::Engine e(std::move(config));
  e.log.SetEchoToStderr(false);
  if (game::RegisterGamePlayScene(e, AssetsDir())) {
    state.SkipWithError("the assets did not load");
    return;
  }
  platform::glfw::OffscreenRenderer offscreen(e.log);
  std::string error;
  if (!offscreen.Create(width, height, renderer, error)) {
    state.SkipWithError(("no GL context: " + error).c_str());
    return;
  }
  e.prefs().SetInt("STARTING_LEVEL", 0);
  e.LoadSceneNow(game::kGamePlaySceneName);
  StepFor(e, 4.0); // the objective pop-up
  platform::glfw::PressFirstPopupButton(e);
  StepFor(e, 2.5); // the display slides in
  platform::glfw::TapDie(e);
  StepFor(e, 2.6); // the die has landed and the piece walks

  offscreen.Render(e); // the first frame makes textures and layouts
  offscreen.Finish();
  platform::gl::ResolutionScale scale;
  const auto adapt = [&](double seconds) {
    if (adaptive && scale.AddFrame(seconds, kFrame))
      offscreen.renderer().SetSceneScale(scale.scale());
  };
  for (int i = 0; adaptive && i < 120; ++i)
    adapt(TimedFrame(offscreen, e));
  std::uint64_t allocations = 0;
  for (auto _ : state) {
    const bench_support::AllocationTally tally;
    const double seconds = TimedFrame(offscreen, e);
    allocations += tally.count();
    adapt(seconds);
  }
  const auto& frame = offscreen.renderer().lastFrame();
  state.counters["draw_calls"] = frame.drawCalls;
  state.counters["instances"] = frame.instances;
  state.counters["ui_quads"] = frame.interfaceQuads;
  state.counters["scene_scale"] = frame.sceneScale;
  state.counters["allocs_per_frame"] =
      static_cast<double>(allocations) / static_cast<double>(state.iterations());
  state.SetLabel(offscreen.contextDescription());
}

BENCHMARK(BM_RenderGamePlayFrame)
    ->Args({540, 960, 1})
    ->Args({1080, 1920, 1})
    ->Args({1080, 1920, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

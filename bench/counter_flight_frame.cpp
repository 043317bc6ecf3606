// Frames of the level-4 game-play scene while bought stars fly into the star counter and its
// number rolls up: the time per frame and the heap allocations per frame. The frame of each
// purchase (the press, the flight's start) is not measured.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>

#include "bench/support/alloc_counter.hpp"
#include "engine/core/engine.hpp"
#include "engine/log/log.hpp"
#include "game/board/game_controller.hpp"
#include "game/scenes/gameplay_scene.hpp"
#include "game/ui/counter_flight.hpp"
#include "game/ui/popups.hpp"
#include "game/ui/readouts.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/ui/ui_popup.hpp"
#include "platform/headless/headless_platform.hpp"

namespace {

constexpr double kFrame = 1.0 / 45.0;

std::string AssetsDir() {
  return (std::filesystem::path(__FILE__).parent_path().parent_path() / "assets").string();
}

void BM_CounterRollUpFrame(benchmark::State& state) {
  engine::Engine e;
  platform::HeadlessPlatform platform{e, kFrame};
  e.log.SetEchoToStderr(false);
  if (game::RegisterGamePlayScene(e, AssetsDir())) {
    state.SkipWithError("the assets did not load");
    return;
  }
  e.prefs().SetInt("STARTING_LEVEL", 3);
  e.LoadSceneNow(game::kGamePlaySceneName);
  auto gc = [] { return game::GameController::Instance.get(); };
  platform.RunUntil([&] { return gc()->uiManager->popups->oneBtnPopUp->gameObject().activeSelf(); },
                    10.0);
  gc()->uiManager->popups->oneBtnPopUp->btnOne->onClick.Invoke();
  platform.RunFor(2.0);
  engine::SceneObject* row = e.Find("Buy10Stars");
  engine::Button* buy = row ? row->GetComponent<engine::Button>() : nullptr;
  game::CounterFlight* stars = game::CounterOf(gc()->uiManager->readouts->starNum);
  if (!buy || !stars) {
    state.SkipWithError("no store row or star counter");
    return;
  }
  std::uint64_t allocations = 0;
  int flights = 0;
  for (auto _ : state) {
    if (!stars->isFlying()) {
      state.PauseTiming();
      ++flights;
      e.prefs().SetInt("Coins", 300);
      buy->onClick.Invoke(); // ten stars fly from the row
      e.Step(kFrame);
      state.ResumeTiming();
    }
    const bench_support::AllocationTally tally;
    e.Step(kFrame);
    allocations += tally.count();
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(allocations) / static_cast<double>(state.iterations());
  state.counters["flights"] = flights;
}
BENCHMARK(BM_CounterRollUpFrame)->Unit(benchmark::kMicrosecond);

} // namespace

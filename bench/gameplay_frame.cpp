// Frames of the level-4 game-play scene built from the real assets, in three states of play:
// idle (play started, nothing moving), a roll of the die (rise and spin), and the piece's
// walk of six tiles. Reports the time per frame and the heap allocations per frame. The frames
// that start a roll or a walk, and the scene loads between rolls, are not measured.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <memory>

#include "bench/support/alloc_counter.hpp"
#include "engine/core/component.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/log/log.hpp"
#include "engine/prefs/preference_store.hpp"
#include "game/board/energy_container.hpp"
#include "game/board/game_controller.hpp"
#include "game/board/level.hpp"
#include "game/board/player.hpp"
#include "game/board/rolling_dice.hpp"
#include "game/board/tile.hpp"
#include "game/scenes/gameplay_scene.hpp"
#include "game/ui/popups.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/ui/ui_popup.hpp"
#include "platform/headless/headless_platform.hpp"

namespace {

constexpr double kFrame = 1.0 / 45.0;
constexpr int kLevelIndex = 3; // level 4: random rolls with the re-roll window

std::string AssetsDir() {
  // The benchmark runs from wherever it is started: find the assets next to this source.
  return (std::filesystem::path(__FILE__).parent_path().parent_path() / "assets").string();
}

struct Scene {
  engine::Engine e;
  platform::HeadlessPlatform platform{e, kFrame};
  bool ok = false;

  Scene() {
    e.log.SetEchoToStderr(false);
    if (game::RegisterGamePlayScene(e, AssetsDir()))
      return; // content error: the benchmark reports it
    ok = true;
    Restart();
  }

  game::GameController& gc() { return *game::GameController::Instance.get(); }

  // A fresh level 4, its objective closed, its display settled.
  void Restart() {
    e.prefs().SetInt("STARTING_LEVEL", kLevelIndex);
    e.LoadSceneNow(game::kGamePlaySceneName);
    platform.RunUntil(
        [this] { return gc().uiManager->popups->oneBtnPopUp->gameObject().activeSelf(); }, 10.0);
    gc().uiManager->popups->oneBtnPopUp->btnOne->onClick.Invoke();
    platform.RunFor(2.0);
  }
};

void ReportAllocations(benchmark::State& state, std::uint64_t allocations, std::int64_t frames,
                       const char* perEvent = nullptr, int events = 0) {
  state.counters["allocs_per_frame"] =
      frames > 0 ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0;
  // A roll or a walk allocates where it ends (the sequences its landing starts), not per frame.
  if (perEvent && events > 0)
    state.counters[perEvent] = static_cast<double>(allocations) / events;
}

void BM_GamePlayIdleFrame(benchmark::State& state) {
  Scene scene;
  if (!scene.ok) {
    state.SkipWithError("the assets did not load");
    return;
  }
  std::uint64_t allocations = 0;
  for (auto _ : state) {
    const bench_support::AllocationTally tally;
    scene.e.Step(kFrame);
    allocations += tally.count();
  }
  ReportAllocations(state, allocations, state.iterations());
}
BENCHMARK(BM_GamePlayIdleFrame)->Unit(benchmark::kMicrosecond);

void BM_GamePlayRollFrame(benchmark::State& state) {
  Scene scene;
  if (!scene.ok) {
    state.SkipWithError("the assets did not load");
    return;
  }
  game::RollingDice* dice = scene.gc().rollingDice;
  std::uint64_t allocations = 0;
  int rolls = 0;
  for (auto _ : state) {
    if (!dice->isRolling) {
      state.PauseTiming();
      ++rolls;
      // A level-4 turn allows two rolls; start each measured roll from a fresh level.
      scene.Restart();
      dice = scene.gc().rollingDice;
      dice->DiceRedoo();
      scene.e.Step(kFrame);
      state.ResumeTiming();
    }
    const bench_support::AllocationTally tally;
    scene.e.Step(kFrame);
    allocations += tally.count();
  }
  ReportAllocations(state, allocations, state.iterations(), "allocs_per_roll", rolls - 1);
}
BENCHMARK(BM_GamePlayRollFrame)->Unit(benchmark::kMicrosecond);

void BM_GamePlayWalkFrame(benchmark::State& state) {
  Scene scene;
  if (!scene.ok) {
    state.SkipWithError("the assets did not load");
    return;
  }
  game::GameController& gc = scene.gc();
  // Every tile has already taken effect, so each walk ends without a pop-up.
  for (game::Tile* t : gc.currentLevel->tiles)
    t->isOccupied = true;
  game::Player& piece = *gc.player;
  std::uint64_t allocations = 0;
  int walks = 0;
  for (auto _ : state) {
    if (!piece.isWalking()) {
      state.PauseTiming();
      ++walks;
      gc.energyContainer->ResetHealth();
      piece.MovePlayer(1, game::MovementType::FORWARD); // a reading of 1 walks six tiles
      scene.e.Step(kFrame);
      state.ResumeTiming();
    }
    const bench_support::AllocationTally tally;
    scene.e.Step(kFrame);
    allocations += tally.count();
  }
  ReportAllocations(state, allocations, state.iterations(), "allocs_per_walk", walks - 1);
}
BENCHMARK(BM_GamePlayWalkFrame)->Unit(benchmark::kMicrosecond);

} // namespace

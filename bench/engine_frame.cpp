// One engine frame under a load heavier than a level of the game: 1,000 components that
// update, 1,000 timed sequences waiting (some ending their wait every frame), 1,000 endless
// tweens and 10 colliders inside a trigger. Reports the time per frame and the heap
// allocations per steady-state frame (goal: none); a second benchmark reports the allocations
// it takes to start and finish a sequence.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/support/alloc_counter.hpp"
#include "engine/core/engine.hpp"
#include "engine/physics/box_collider.hpp"

namespace {

constexpr double kFrame = 1.0 / 45.0;
constexpr int kComponents = 1000;
constexpr int kSequences = 1000;
constexpr int kTweens = 1000;
constexpr int kCollidersInTrigger = 10;

class Spinner : public engine::Component {
public:
  float angle = 0.0f;
  void Update() override { angle += 90.0f * engine().time.deltaTime; }
};

class Reader : public engine::Component {
public:
  int stays = 0;
  void OnTriggerStay(engine::BoxCollider&) override { ++stays; }
};

// Waits again and again; the periods differ so that a few end their wait in any frame.
engine::Sequence Waiter(double period, int* resumes) {
  for (;;) {
    co_await engine::WaitSeconds(period);
    ++*resumes;
  }
}

engine::Sequence OneFrame() {
  co_await engine::NextFrame();
}

struct Load {
  engine::Engine e;
  int resumes = 0;

  Load() {
    e.log.SetEchoToStderr(false);
    auto& board = e.CreateObject("board");
    auto& host = board.AddComponent<engine::Component>();
    for (int i = 0; i < kComponents; ++i) {
      auto& o = board.CreateChild("tile");
      o.localPosition = {static_cast<float>(i % 40), 0.0f, static_cast<float>(i / 40)};
      o.AddComponent<Spinner>();
      if (i < kTweens / 2) {
        e.tweens.LocalMoveY(o, 0.3f, 1.0f + 0.001f * static_cast<float>(i))
            .SetLoops(-1, engine::LoopType::Yoyo);
      }
    }
    for (int i = 0; i < kTweens / 2; ++i) {
      auto& o = e.CreateObject("spinner");
      e.tweens.Rotate(o, {0, 90, 0}, 0.5f, engine::RotateMode::Fast)
          .SetLoops(-1, engine::LoopType::Incremental)
          .SetEase(engine::Ease::Linear);
    }
    for (int i = 0; i < kSequences; ++i)
      host.StartCoroutine(Waiter(0.2 + 0.003 * i, &resumes));

    auto& zone = e.CreateObject("reading zone");
    auto& trigger = zone.AddComponent<engine::BoxCollider>();
    trigger.isTrigger = true;
    trigger.size = engine::vec3(4.0f);
    zone.AddComponent<Reader>();
    for (int i = 0; i < kCollidersInTrigger; ++i) {
      auto& d = zone.CreateChild("dice");
      d.localPosition = {0.3f * static_cast<float>(i) - 1.5f, 0.0f, 0.0f};
      d.AddComponent<engine::BoxCollider>().size = engine::vec3(0.5f);
      d.AddComponent<Reader>();
      d.AddComponent<engine::RigidBody>().isKinematic = true;
    }
    // Warm-up: every component started, every container at its working size.
    for (int i = 0; i < 200; ++i)
      e.Step(kFrame);
  }
};

void BM_EngineFrame(benchmark::State& state) {
  Load load;
  std::uint64_t allocations = 0;
  const int resumesBefore = load.resumes;
  for (auto _ : state) {
    const bench_support::AllocationTally tally;
    load.e.Step(kFrame);
    allocations += tally.count();
  }
  benchmark::DoNotOptimize(load.resumes);
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
  state.counters["resumes_per_frame"] = benchmark::Counter(
      static_cast<double>(load.resumes - resumesBefore), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

// Starts 1,000 sequences that each wait a frame, and runs the frame in which they finish.
void BM_SequenceStartAndFinish(benchmark::State& state) {
  engine::Engine e;
  e.log.SetEchoToStderr(false);
  auto& host = e.CreateObject("host").AddComponent<engine::Component>();
  e.Step(kFrame);
  std::uint64_t allocations = 0;
  for (auto _ : state) {
    const bench_support::AllocationTally tally;
    for (int i = 0; i < kSequences; ++i)
      host.StartCoroutine(OneFrame());
    e.Step(kFrame);
    allocations += tally.count();
  }
  state.counters["allocs_per_sequence"] = benchmark::Counter(
      static_cast<double>(allocations) / kSequences, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SequenceStartAndFinish)->Unit(benchmark::kMicrosecond);

} // namespace

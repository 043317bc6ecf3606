// One engine frame under a load of N objects (1,000, 10,000, 100,000): N components that
// update, N timed sequences waiting (some ending their wait every frame), N endless tweens and
// 10 colliders inside a trigger. Reports the time per frame, the time per object
// (s_per_object: the same at 100,000 as at 10,000 within 1.5x is the goal) and the heap
// allocations per steady-state frame (goal: none). BM_FlatFrame is its floor, the same work in
// flat arrays (goal: the engine frame within 3x of it at every N, read side by side from one
// run). Then the time to set the load up and to tear it down with a scene change (goal: 100 ms
// each at 100,000), and the allocations it takes to start and finish a sequence.
//
//   build/release/bench/engine_frame --benchmark_filter=/100000
//   build/release/bench/engine_frame --benchmark_filter='(Engine|Flat)Frame'
//       --benchmark_repetitions=5 --benchmark_report_aggregates_only=true   (one line)
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "bench/support/alloc_counter.hpp"
#include "engine/core/component.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/math.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/sequence.hpp"
#include "engine/log/log.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/tween/tweens.hpp"

namespace {

constexpr double kFrame = 1.0 / 45.0;
constexpr int kSequences = 1000; // started and finished at once, in BM_SequenceStartAndFinish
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
    e.scenes.Register("empty", 0, [](engine::Engine&) {});
  }

  void Build(int n) {
    auto& board = e.CreateObject("board");
    auto& host = board.AddComponent<engine::Component>();
    for (int i = 0; i < n; ++i) {
      auto& o = board.CreateChild("tile");
      o.localPosition = {static_cast<float>(i % 40), 0.0f, static_cast<float>(i / 40)};
      o.AddComponent<Spinner>();
      if (i < n / 2) {
        e.tweens.LocalMoveY(o, 0.3f, 1.0f + 0.001f * static_cast<float>(i % 1000))
            .SetLoops(-1, engine::LoopType::Yoyo);
      }
    }
    for (int i = 0; i < n / 2; ++i) {
      auto& o = e.CreateObject("spinner");
      e.tweens.Rotate(o, {0, 90, 0}, 0.5f, engine::RotateMode::Fast)
          .SetLoops(-1, engine::LoopType::Incremental)
          .SetEase(engine::Ease::Linear);
    }
    for (int i = 0; i < n; ++i)
      host.StartCoroutine(Waiter(0.2 + 0.003 * (i % 1000), &resumes));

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
  }

  // Every component started, every container at its working size.
  void WarmUp() {
    for (int i = 0; i < 200; ++i)
      e.Step(kFrame);
  }

  // The scene changes: every object of the load goes.
  void TearDown() { e.LoadSceneNow("empty"); }
};

void BM_EngineFrame(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Load load;
  load.Build(n);
  load.WarmUp();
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
  state.counters["s_per_object"] =
      benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate |
                                                     benchmark::Counter::kInvert);
}
BENCHMARK(BM_EngineFrame)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000);

// The floor under BM_EngineFrame: the same work per frame in flat arrays, with no hierarchy,
// components, handles or coroutines: N angles that update, N/2 heights eased up and down and
// N/2 endless turns written as rotations (their sines), and N timers, a few of which end each
// frame and start again. What the engine does beyond this is the price of its features; the
// goal is the engine frame within 3x of this one at every N.
struct FlatLoad {
  struct MoveY { // a yoyo between two heights, as LocalMoveY(..).SetLoops(-1, Yoyo)
    float from, to, elapsed, duration;
  };
  struct Turn { // an endless incremental turn, as Rotate(..).SetLoops(-1, Incremental)
    engine::vec3 from, to;
    float elapsed, duration;
  };
  std::vector<float> angles;
  std::vector<engine::vec3> positions; // the moved objects' local positions
  std::vector<MoveY> moves;
  std::vector<engine::quat> rotations; // the turned objects' local rotations
  std::vector<Turn> turns;
  std::vector<double> dues;
  std::vector<double> periods;
  double clock = 0.0;
  int resumes = 0;

  explicit FlatLoad(int n) {
    angles.assign(static_cast<size_t>(n), 0.0f);
    for (int i = 0; i < n / 2; ++i) {
      positions.emplace_back(static_cast<float>(i % 40), 0.0f, static_cast<float>(i / 40));
      moves.push_back({0.0f, 0.3f, 0.0f, 1.0f + 0.001f * static_cast<float>(i % 1000)});
      rotations.emplace_back(1.0f, 0.0f, 0.0f, 0.0f);
      turns.push_back({engine::vec3(0.0f), engine::vec3(0.0f, 90.0f, 0.0f), 0.0f, 0.5f});
    }
    for (int i = 0; i < n; ++i) {
      periods.push_back(0.2 + 0.003 * (i % 1000));
      dues.push_back(periods.back());
    }
  }

  void Step(float dt) {
    clock += dt;
    for (float& a : angles)
      a += 90.0f * dt;
    for (size_t i = 0; i < moves.size(); ++i) {
      MoveY& m = moves[i];
      m.elapsed += dt;
      if (m.elapsed >= m.duration) {
        m.elapsed -= m.duration;
        std::swap(m.from, m.to);
      }
      const float t = m.elapsed / m.duration;
      positions[i].y = m.from + (m.to - m.from) * engine::Evaluate(engine::kDefaultEase, t);
    }
    for (size_t i = 0; i < turns.size(); ++i) {
      Turn& r = turns[i];
      r.elapsed += dt;
      if (r.elapsed >= r.duration) {
        r.elapsed -= r.duration;
        const engine::vec3 d = r.to - r.from;
        r.from = r.to;
        r.to += d;
        const engine::vec3 whole = glm::floor(r.from / 360.0f) * 360.0f;
        r.from -= whole;
        r.to -= whole;
      }
      rotations[i] = engine::QuatFromEuler(r.from + (r.to - r.from) * (r.elapsed / r.duration));
    }
    for (size_t i = 0; i < dues.size(); ++i) {
      if (clock >= dues[i]) {
        dues[i] += periods[i];
        ++resumes;
      }
    }
  }
};

void BM_FlatFrame(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  FlatLoad load(n);
  for (int i = 0; i < 200; ++i)
    load.Step(static_cast<float>(kFrame));
  const int resumesBefore = load.resumes;
  for (auto _ : state) {
    load.Step(static_cast<float>(kFrame));
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(load.angles.data());
  benchmark::DoNotOptimize(load.positions.data());
  benchmark::DoNotOptimize(load.rotations.data());
  state.counters["resumes_per_frame"] = benchmark::Counter(
      static_cast<double>(load.resumes - resumesBefore), benchmark::Counter::kAvgIterations);
  state.counters["s_per_object"] =
      benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate |
                                                     benchmark::Counter::kInvert);
}
BENCHMARK(BM_FlatFrame)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000);

// Creating the load: objects, components, tweens configured, sequences started, and the
// first frame that wakes and starts them.
void BM_SetUp(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto load = std::make_unique<Load>();
    state.ResumeTiming();
    load->Build(n);
    load->e.Step(kFrame);
    state.PauseTiming();
    load.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_SetUp)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000);

// Leaving the load's scene: OnDisable and OnDestroy of everything, tweens and sequences gone.
void BM_TearDown(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto load = std::make_unique<Load>();
    load->Build(n);
    load->e.Step(kFrame);
    state.ResumeTiming();
    load->TearDown();
    state.PauseTiming();
    load.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_TearDown)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000);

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

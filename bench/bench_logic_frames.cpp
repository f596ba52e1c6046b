// A fixed piece of logic work for instruction counts: 600 logic frames (ten
// seconds of play) of the heaviest gym, and of a fresh gym at rest, in one
// function so callgrind can count them alone:
//   valgrind --tool=callgrind --toggle-collect='runLogicFrames*' build/bench_logic_frames
// Timed, it reports the microseconds per logic frame (a tight loop: warm caches).
#include <benchmark/benchmark.h>

#include <chrono>

#include "heavy_gym.h"

namespace {

constexpr int kFrames = 600;

// `heavy` null: the gym at rest, nothing tapped.
[[gnu::noinline]] void runLogicFrames(app::GameApp& g, HeavyGym* heavy, int frames) {
  for (int i = 0; i < frames; ++i) heavy ? heavy->step(g) : g.stepFrame();
}

void report(benchmark::State& state, double seconds) { state.counters["us_per_frame"] = seconds * 1e6 / kFrames; }

using Clock = std::chrono::steady_clock;

void BM_HeavyLogicFrames600(benchmark::State& state) {
  auto g = heavyGym();
  HeavyGym heavy;
  for (int i = 0; i < 120; ++i) heavy.step(*g);  // settled: the modes on, the first taps done
  for (auto _ : state) {
    const auto t0 = Clock::now();
    runLogicFrames(*g, &heavy, kFrames);
    report(state, std::chrono::duration<double>(Clock::now() - t0).count());
  }
}
BENCHMARK(BM_HeavyLogicFrames600)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_IdleGymLogicFrames600(benchmark::State& state) {
  app::GameApp g(HeavyGym::options());
  g.start();
  for (int i = 0; i < 120; ++i) g.stepFrame();
  for (auto _ : state) {
    const auto t0 = Clock::now();
    runLogicFrames(g, nullptr, kFrames);
    report(state, std::chrono::duration<double>(Clock::now() - t0).count());
  }
}
BENCHMARK(BM_IdleGymLogicFrames600)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

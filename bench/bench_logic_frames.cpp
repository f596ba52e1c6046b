// A fixed piece of logic work for instruction counts: 600 logic frames (ten
// seconds of play) of the heaviest gym, in one function so callgrind can
// count it alone:
//   valgrind --tool=callgrind --toggle-collect='runLogicFrames*' build/bench_logic_frames
// Timed, it reports the microseconds per logic frame (a tight loop: warm caches).
#include <benchmark/benchmark.h>

#include <chrono>

#include "heavy_gym.h"

namespace {

constexpr int kFrames = 600;

[[gnu::noinline]] void runLogicFrames(app::GameApp& g, HeavyGym& heavy, int frames) {
  for (int i = 0; i < frames; ++i) heavy.step(g);
}

void BM_HeavyLogicFrames600(benchmark::State& state) {
  auto g = heavyGym();
  HeavyGym heavy;
  for (int i = 0; i < 120; ++i) heavy.step(*g);  // settled: the modes on, the first taps done
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    runLogicFrames(*g, heavy, kFrames);
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.counters["us_per_frame"] = s * 1e6 / kFrames;
  }
}
BENCHMARK(BM_HeavyLogicFrames600)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

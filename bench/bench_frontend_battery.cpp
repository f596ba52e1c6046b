// The battery saver's budgets, measured on the window's own run loop (the
// offscreen video driver and the software renderer, the gym at rest after a
// few taps): with "frameCap" = 1 the idle gym costs under half the processor
// time it costs without; with the window hidden the game draws nothing, its
// sound device is closed and it stays under 0.3 % of a core. Each case runs
// the loop for a few seconds of wall time and reports cpu_share (process CPU
// time over wall time, every thread), the frames presented and the loop's
// wakes per second (the mixing thread wakes on its own, once per buffer).
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <time.h>

#include <chrono>
#include <cstdlib>
#include <iostream>

#include "core/data_ctrl.h"
#include "engine/game.h"
#include "frontend/window.h"
#include "heavy_gym.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kRunSeconds = 3.0;

double processCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + ts.tv_nsec / 1e9;
}

enum Case { kPlain = 0, kSaver = 1, kHidden = 2 };

void runCase(benchmark::State& state, Case which, double budgetShare) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  for (auto _ : state) {
    frontend::GameWindow window(HeavyGym::options(), std::cerr);  // a fresh gym: the heavy state is never entered
    if (!window.ok()) {
      state.SkipWithError(window.error().c_str());
      return;
    }
    // Up and settled: the first frames, the scene's start and its first sounds.
    const auto settle = Clock::now() + std::chrono::milliseconds(500);
    while (Clock::now() < settle && window.runOnce()) {
    }
    DataCtrl::dataCtrl->frameCap = which == kSaver ? 1 : 0;
    if (which == kHidden) {
      SDL_Event e{};
      e.type = SDL_WINDOWEVENT;
      e.window.event = SDL_WINDOWEVENT_MINIMIZED;
      SDL_PushEvent(&e);
    }
    const int framesBefore = window.framesPresented();
    const double cpu0 = processCpuSeconds();
    const auto t0 = Clock::now();
    long wakes = 0;
    while (std::chrono::duration<double>(Clock::now() - t0).count() < kRunSeconds && window.runOnce()) ++wakes;
    const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
    const double share = (processCpuSeconds() - cpu0) / wall;
    state.SetIterationTime(wall);
    state.counters["cpu_share"] = share;
    state.counters["frames_per_s"] = (window.framesPresented() - framesBefore) / wall;
    state.counters["wakes_per_s"] = wakes / wall;
    state.counters["budget_share"] = budgetShare;
    if (budgetShare > 0) state.SetLabel(share <= budgetShare ? "within budget" : "OVER BUDGET");
  }
}

// The budget of the saver is relative: half of what the same gym costs without it.
double gPlainShare = 0;

void BM_IdleGym(benchmark::State& state) {
  runCase(state, kPlain, 0);
  gPlainShare = state.counters["cpu_share"];
}
BENCHMARK(BM_IdleGym)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

void BM_IdleGymBatterySaver(benchmark::State& state) { runCase(state, kSaver, gPlainShare * 0.5); }
BENCHMARK(BM_IdleGymBatterySaver)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

void BM_HiddenWindow(benchmark::State& state) { runCase(state, kHidden, 0.003); }
BENCHMARK(BM_HiddenWindow)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();

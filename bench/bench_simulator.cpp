// The progression simulator's speed on the default player, and its long run:
// 100 game-hours (IRONARM_SIM_HOURS to change it) must end with every check
// holding. Reports logic frames per second of wall time, writing and charts
// included; the target is 100,000 frames/s and 100 hours under 5 minutes.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <sstream>

#include "app/simulator.h"
#include "test_support.h"

static void BM_SimulateDefaultPlayer(benchmark::State& state) {
  const char* env = std::getenv("IRONARM_SIM_HOURS");
  const double hours = state.range(0) > 0 ? static_cast<double>(state.range(0)) : (env ? std::atof(env) : 100.0);
  testsupport::TempDir tmp;
  for (auto _ : state) {
    app::SimOptions o;
    o.hours = hours;
    o.outDir = (tmp.path() / "run").string();
    o.progressBar = false;
    std::ostringstream out, err;
    if (app::runSimulation(o, out, err) != 0) state.SkipWithError(err.str().c_str());
    state.SetLabel(out.str());
  }
  state.counters["frames_per_s"] =
      benchmark::Counter(hours * 3600 * 60 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["game_hours"] = hours;
}
// One game-hour for the steady-state rate; the whole long run once.
BENCHMARK(BM_SimulateDefaultPlayer)->Arg(1)->Unit(benchmark::kSecond)->Iterations(3);
BENCHMARK(BM_SimulateDefaultPlayer)->Arg(0)->Unit(benchmark::kSecond)->Iterations(1);

BENCHMARK_MAIN();

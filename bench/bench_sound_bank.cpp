// Every clip is synthesised at each game start: this is what that costs.
#include <benchmark/benchmark.h>

#include "presentation/sound_bank.h"

namespace {

// Times the whole clip set in one go, while BM_SynthesizeClip below splits the cost by name.
void BM_SynthesizeAll(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<sound::Clip> all = sound::synthesizeAll();
    benchmark::DoNotOptimize(all.data());
  }
}
BENCHMARK(BM_SynthesizeAll)->Unit(benchmark::kMillisecond);

void BM_SynthesizeClip(benchmark::State& state, const std::string& name) {
  std::size_t frames = 0;
  for (auto _ : state) {
    sound::Clip clip = sound::synthesize(name);
    // The pcm vector holds two samples per frame, so 88200 values make 44100 frames, or 1.0 in the
    // seconds counter.
    frames = clip.pcm.size() / 2;
    benchmark::DoNotOptimize(clip.pcm.data());
  }
  state.counters["seconds"] = static_cast<double>(frames) / 44100.0;
}

// Initialising this constant runs the lambda before main, so one benchmark per clip name is
// already registered when BENCHMARK_MAIN starts.
const int registered = [] {
  for (const std::string& name : sound::clipNames())
    benchmark::RegisterBenchmark(("BM_SynthesizeClip/" + name).c_str(), BM_SynthesizeClip, name)->Unit(benchmark::kMillisecond);
  return 0;
}();

}  // namespace

BENCHMARK_MAIN();

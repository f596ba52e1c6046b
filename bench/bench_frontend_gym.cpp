// Drawn frames of the gym with the software renderer at 1080 x 1920: the
// training screen at rest (budget 6 ms), mid-lift with pickups flying, and
// the dumbbell panel open while its list scrolls (budget 8 ms). Frames draw
// only what changed since the last, as the window does; the `drawn_whole`
// runs draw every frame in full for comparison.
//
// Runs without a display on SDL's offscreen video driver and dummy audio
// driver unless SDL_VIDEODRIVER / SDL_AUDIODRIVER say otherwise.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <vector>
#include <memory>

#include "app/game_app.h"
#include "core/data_ctrl.h"
#include "dumbbells/dumbbell_panel.h"
#include "frontend/scene_signature.h"
#include "frontend/screenshot.h"
#include "list_scroll_sweep.h"
#include "presentation/panel_on_off_manager.h"
#include "offline_main_scene.h"

namespace {

std::unique_ptr<app::GameApp> gym() {
  auto g = offlineMainScene(10);
  return g;
}

// How much of the screen the frames really drew: the share of its pixels and
// of the frames drawn whole.
struct DamageTally {
  double pixels = 0;
  long frames = 0, whole = 0;
  void add(const frontend::OffscreenCanvas& c) {
    pixels += static_cast<double>(c.lastDamage().pixels);
    whole += c.lastDamage().full;
    ++frames;
  }
  void report(benchmark::State& state) const {
    if (!frames) return;
    state.counters["drawn_share"] = pixels / frames / (1080.0 * 1920.0);
    state.counters["whole_frames"] = static_cast<double>(whole) / frames;
  }
};

void tapGym(engine::Game& game) {
  if (engine::GameObject* tap = game.findWidget("TapArea")) {
    game.pressWidget(*tap);
    game.releaseWidget(*tap);
  }
}

// The canvas opened, or the benchmark skipped with why not.
bool ready(benchmark::State& state, const frontend::OffscreenCanvas& canvas) {
  if (!canvas.ok()) state.SkipWithError(canvas.error().c_str());
  return canvas.ok();
}

void BM_GymTrainingAtRest(benchmark::State& state) {
  auto g = gym();
  frontend::OffscreenCanvas canvas(1080, 1920);
  if (!ready(state, canvas)) return;
  canvas.draw(g->game());
  int frame = 0;
  DamageTally tally;
  for (auto _ : state) {
    // The idle animation keeps running, a logic frame every few drawn ones.
    if (++frame % 2 == 0) g->stepFrame();
    canvas.draw(g->game());
    tally.add(canvas);
  }
  tally.report(state);
}
BENCHMARK(BM_GymTrainingAtRest)->Unit(benchmark::kMillisecond);

// The idle figure's breathing as the window meets it: a step of a pixel every
// sixth of a second or so, the caches gone cold in between (other programs, the
// rest of the game). Each drawn frame follows a sweep through 64 MB, untimed.
void BM_GymBreathingStepCold(benchmark::State& state) {
  auto g = gym();
  frontend::OffscreenCanvas canvas(1080, 1920);
  if (!ready(state, canvas)) return;
  canvas.draw(g->game());
  std::vector<char> sweep(64 << 20, 1);
  DamageTally tally;
  for (auto _ : state) {
    // Logic frames until something drawn has changed (the figure moved a pixel).
    const uint64_t before = frontend::sceneSignature(g->game(), canvas.view(), true);
    for (int i = 0; i < 60 && frontend::sceneSignature(g->game(), canvas.view(), true) == before; ++i) g->stepFrame();
    for (size_t i = 0; i < sweep.size(); i += 64) sweep[i] = static_cast<char>(sweep[i] + 1);
    const auto t0 = std::chrono::steady_clock::now();
    canvas.draw(g->game());
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    tally.add(canvas);
  }
  benchmark::DoNotOptimize(sweep.data());
  tally.report(state);
}
BENCHMARK(BM_GymBreathingStepCold)->UseManualTime()->Unit(benchmark::kMillisecond);

// Taps every few frames: the figure mid-lift, pickups and numbers flying.
// `whole`: every frame drawn in full, as after a resize or a scene change.
void BM_GymMidLiftWithPickups(benchmark::State& state, bool whole) {
  auto g = gym();
  frontend::OffscreenCanvas canvas(1080, 1920);
  canvas.setIncremental(!whole);
  if (!ready(state, canvas)) return;
  for (int i = 0; i < 30; ++i) {
    if (i % 3 == 0) tapGym(g->game());
    g->stepFrame();
    canvas.draw(g->game());
  }
  int frame = 0;
  DamageTally tally;
  for (auto _ : state) {
    if (++frame % 6 == 0) tapGym(g->game());
    g->stepFrame();
    canvas.draw(g->game());
    tally.add(canvas);
  }
  tally.report(state);
}
BENCHMARK_CAPTURE(BM_GymMidLiftWithPickups, changes_only, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GymMidLiftWithPickups, drawn_whole, true)->Unit(benchmark::kMillisecond);

// The dumbbell panel open, its list of sixty rows scrolling back and forth.
void BM_GymDumbbellPanelScrolling(benchmark::State& state, bool whole) {
  auto g = gym();
  DataCtrl::dataCtrl->dumbbellchallengeLv = 30;
  PanelOnOffManager::instance->PanelOnOff(PanelOnOffManager::kDumbbell);
  g->stepFrame();
  frontend::OffscreenCanvas canvas(1080, 1920);
  canvas.setIncremental(!whole);
  if (!ready(state, canvas)) return;
  sweepScrollList(state, canvas, g->game(), *DumbbellPanel::instance->ScrollView, [&] { g->stepFrame(); });
}
BENCHMARK_CAPTURE(BM_GymDumbbellPanelScrolling, changes_only, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GymDumbbellPanelScrolling, drawn_whole, true)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

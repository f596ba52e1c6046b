// What a player meets on the heaviest screen (heavy_gym.h: a late save, gold
// mode, fever, a tap every 0.2 s, the upgrade panel open) at 1080 x 1920 with
// the software renderer. Budgets: a logic frame 10 us, also between drawn
// frames; a drawn frame 3 ms mean and 6 ms p99 damage-only, 4 ms whole, about
// no art baked per frame; the first gym frame after the title and the first
// opening of every panel under 16 ms; the window under 20 % of a core and
// 120 MB resident, flat over time; the idle gym under 1.5 % of a core.
// The floor beside them: one memcpy of a 1080 x 1920 frame.
//
// Runs without a display on SDL's offscreen video driver and dummy audio
// driver unless SDL_VIDEODRIVER / SDL_AUDIODRIVER say otherwise. The window
// runs read this process's memory, so run them alone for a clean peak:
// `bench_frontend_heavy --benchmark_filter=Window`.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "frontend/screenshot.h"
#include "frontend/window.h"
#include "heavy_gym.h"

namespace {

using Clock = std::chrono::steady_clock;

void useHeadlessDrivers() {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
}

double msSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

// Mean, 99th percentile and worst of the timed frames (in ms, or us with `micro`).
struct FrameTimes {
  std::vector<double> ms;
  void report(benchmark::State& state, bool micro = false) const {
    if (ms.empty()) return;
    std::vector<double> s = ms;
    std::sort(s.begin(), s.end());
    double sum = 0;
    for (double v : s) sum += v;
    const double k = micro ? 1000 : 1;
    const std::string unit = micro ? "_us" : "_ms";
    state.counters["mean" + unit] = k * sum / s.size();
    state.counters["p99" + unit] = k * s[std::min(s.size() - 1, s.size() * 99 / 100)];
    state.counters["worst" + unit] = k * s.back();
  }
};

// IRONARM_BENCH_PNG=out.png: the canvas as the timed frames left it, to look at.
void savePicture(const frontend::OffscreenCanvas& canvas) {
  const char* path = std::getenv("IRONARM_BENCH_PNG");
  std::string error;
  if (path && *path && !canvas.savePng(path, error)) std::cerr << error << "\n";
}

// Art and texts made while the timed frames ran, per frame.
struct MadeCount {
  long at = 0;
  static long now(frontend::Drawing& d) {
    return d.scene().baked().bakes() + d.scene().widgetBakes().bakes() + d.texts().renders() +
           d.sprites().rasterisations();
  }
  void start(frontend::Drawing& d) { at = now(d); }
  void report(benchmark::State& state, frontend::Drawing& d, long frames) const {
    if (frames > 0) state.counters["made_per_frame"] = static_cast<double>(now(d) - at) / frames;
  }
};

long residentKb(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::strlen(field));
  return 0;
}

double cpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_utime.tv_sec + u.ru_utime.tv_usec / 1e6 + u.ru_stime.tv_sec + u.ru_stime.tv_usec / 1e6;
}

// Until the next frame is due, as the window spends it: work done ahead, then sleep.
void idle(frontend::OffscreenCanvas& canvas, Clock::time_point due) {
  canvas.drawing().scene().prepareSome(due - std::chrono::milliseconds(4));
  std::this_thread::sleep_until(due);
}

// The floor every drawn frame stands on.
void BM_MemcpyOneFrame(benchmark::State& state) {
  const size_t bytes = 1080u * 1920u * 4u;
  std::vector<char> a(bytes, 1), b(bytes, 2);
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), bytes);
    benchmark::DoNotOptimize(b.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_MemcpyOneFrame)->Unit(benchmark::kMillisecond);

// Logic frames alone.
void BM_HeavyLogicFrame(benchmark::State& state) {
  auto g = heavyGym();
  HeavyGym heavy;
  for (int i = 0; i < 120; ++i) heavy.step(*g);
  FrameTimes t;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    heavy.step(*g);
    t.ms.push_back(msSince(t0));
  }
  t.report(state, true);
}
BENCHMARK(BM_HeavyLogicFrame)->Unit(benchmark::kMicrosecond);

// Logic frames timed between drawn frames, as the window runs them (the
// drawing leaves the caches cold for the logic).
void BM_HeavyLogicBetweenDrawnFrames(benchmark::State& state) {
  useHeadlessDrivers();
  auto g = heavyGym();
  frontend::OffscreenCanvas canvas(1080, 1920);
  if (!canvas.ok()) {
    state.SkipWithError(canvas.error().c_str());
    return;
  }
  HeavyGym heavy;
  for (int i = 0; i < 120; ++i) {
    heavy.step(*g);
    canvas.draw(g->game());
  }
  FrameTimes t;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    heavy.step(*g);
    const double ms = msSince(t0);
    t.ms.push_back(ms);
    state.SetIterationTime(ms / 1000);
    canvas.draw(g->game());
  }
  t.report(state, true);
}
BENCHMARK(BM_HeavyLogicBetweenDrawnFrames)->UseManualTime()->Iterations(1500)->Unit(benchmark::kMicrosecond);

// Drawn frames, a logic frame before each (not timed). `whole`: every frame
// drawn in full, as after a resize or a scene change.
void BM_HeavyDrawnFrame(benchmark::State& state, bool whole) {
  useHeadlessDrivers();
  auto g = heavyGym();
  frontend::OffscreenCanvas canvas(1080, 1920);
  canvas.setIncremental(!whole);
  if (!canvas.ok()) {
    state.SkipWithError(canvas.error().c_str());
    return;
  }
  HeavyGym heavy;
  // A few fever pulses and gold-mode cycles first: the working set is in.
  for (int i = 0; i < 600; ++i) {
    heavy.step(*g);
    canvas.draw(g->game());
  }
  FrameTimes t;
  MadeCount made;
  made.start(canvas.drawing());
  double pixels = 0;
  for (auto _ : state) {
    heavy.step(*g);
    const auto t0 = Clock::now();
    canvas.draw(g->game());
    const double ms = msSince(t0);
    t.ms.push_back(ms);
    state.SetIterationTime(ms / 1000);
    pixels += static_cast<double>(canvas.lastDamage().pixels);
  }
  t.report(state);
  savePicture(canvas);
  made.report(state, canvas.drawing(), static_cast<long>(t.ms.size()));
  if (!t.ms.empty()) state.counters["drawn_share"] = pixels / t.ms.size() / (1080.0 * 1920.0);
  state.counters["text_cache"] = static_cast<double>(canvas.drawing().texts().size());
  state.counters["baked_sprites"] = static_cast<double>(canvas.drawing().scene().baked().size());
  // What the caches hold, in millions of pixels (4 bytes each).
  state.counters["baked_mpx"] = canvas.drawing().scene().baked().pixels() / 1e6;
  state.counters["widget_mpx"] = canvas.drawing().scene().widgetBakes().pixels() / 1e6;
  state.counters["text_mpx"] = canvas.drawing().texts().pixels() / 1e6;
}
BENCHMARK_CAPTURE(BM_HeavyDrawnFrame, changes_only, false)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_HeavyDrawnFrame, drawn_whole, true)->UseManualTime()->Unit(benchmark::kMillisecond);

// The first gym frame after the title: the title is shown for a second of
// drawn frames (as a player sees it while the game starts), then the gym.
void BM_FirstGymFrame(benchmark::State& state) {
  useHeadlessDrivers();
  FrameTimes t;
  double listMs = 0;
  for (auto _ : state) {
    frontend::OffscreenCanvas canvas(1080, 1920);
    if (!canvas.ok()) {
      state.SkipWithError(canvas.error().c_str());
      return;
    }
    // As the window starts: the save opened, the gym's art listed from it
    // before the game runs, made ready while the title shows.
    app::Options o = HeavyGym::options();
    o.startMain = false;
    app::GameApp app(o);
    app.openStore();
    HeavyGym::writeSave(app.store(), 950);
    const auto l0 = Clock::now();
    const frontend::GymArt gym = frontend::gymArt(canvas.view(), &app.store());
    listMs = std::max(listMs, msSince(l0));
    app.start();
    canvas.drawing().scene().prepareArt(gym);
    // A second of title at 60 frames a second.
    const auto title = Clock::now();
    for (int i = 0; i < 60; ++i) {
      app.stepFrame();
      canvas.draw(app.game());
      idle(canvas, title + std::chrono::microseconds(16667 * (i + 1)));
    }
    app.game().loadScene("Main");
    app.stepFrame();
    frontend::Drawing& d = canvas.drawing();
    const int sprites0 = d.sprites().rasterisations(), texts0 = d.texts().renders();
    const int bakes0 = d.scene().baked().bakes() + d.scene().widgetBakes().bakes();
    const auto t0 = Clock::now();
    canvas.draw(app.game());
    const double ms = msSince(t0);
    t.ms.push_back(ms);
    state.SetIterationTime(ms / 1000);
    state.counters["sprites_rasterised"] = d.sprites().rasterisations() - sprites0;
    state.counters["texts_rendered"] = d.texts().renders() - texts0;
    state.counters["art_baked"] = d.scene().baked().bakes() + d.scene().widgetBakes().bakes() - bakes0;
  }
  state.counters["gym_listed_ms"] = listMs;
  t.report(state);
}
BENCHMARK(BM_FirstGymFrame)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// The first drawn frame of each panel as it opens, in the heavy gym (fresh
// each round). Every other frame runs at 60 a second and spends its time to
// spare as the window does; before each opening the gym shows for a second,
// as a player looks at it before tapping the next panel's button.
void BM_FirstPanelOpening(benchmark::State& state) {
  useHeadlessDrivers();
  FrameTimes t;
  std::vector<double> worstByPanel(PanelOnOffManager::kPanelCount, 0);
  long sprites = 0, texts = 0;
  for (auto _ : state) {
    auto g = heavyGym();
    PanelOnOffManager::instance->AllPanelOff();
    frontend::OffscreenCanvas canvas(1080, 1920);
    if (!canvas.ok()) {
      state.SkipWithError(canvas.error().c_str());
      return;
    }
    canvas.drawing().spreadNewArt();  // as the window draws
    HeavyGym heavy;
    // `frames` drawn frames in real time from now, each followed by its spare time.
    auto show = [&](int frames) {
      const auto from = Clock::now();
      for (int i = 0; i < frames; ++i) {
        heavy.step(*g);
        canvas.draw(g->game());
        idle(canvas, from + std::chrono::microseconds(16667 * (i + 1)));
      }
    };
    double total = 0;
    for (int p = 0; p < PanelOnOffManager::kPanelCount; ++p) {
      if (!PanelOnOffManager::instance->Panel[p]) continue;
      show(60);
      PanelOnOffManager::instance->PanelOnOff(p);
      heavy.step(*g);
      frontend::Drawing& d = canvas.drawing();
      const int sprites0 = d.sprites().rasterisations(), texts0 = d.texts().renders();
      const auto t0 = Clock::now();
      canvas.draw(g->game());
      const double ms = msSince(t0);
      sprites += d.sprites().rasterisations() - sprites0;
      texts += d.texts().renders() - texts0;
      total += ms;
      t.ms.push_back(ms);
      worstByPanel[p] = std::max(worstByPanel[p], ms);
      show(10);
      PanelOnOffManager::instance->AllPanelOff();
    }
    state.SetIterationTime(total / 1000);
  }
  t.report(state);
  state.counters["sprites_rasterised"] = static_cast<double>(sprites) / state.iterations();
  state.counters["texts_rendered"] = static_cast<double>(texts) / state.iterations();
  for (int p = 0; p < PanelOnOffManager::kPanelCount; ++p)
    if (worstByPanel[p] > 0) state.counters["panel" + std::to_string(p) + "_ms"] = worstByPanel[p];
}
BENCHMARK(BM_FirstPanelOpening)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// The real window loop for range(0) seconds: its share of a core and its
// resident memory (sampled; the first and last quarter's most, and the peak),
// and the frames it showed a second.
// range(1): the level of the save played in the heavy state (taps every 0.2 s,
// fever, gold mode, the upgrade panel), or 0 for a fresh gym left idle.
void BM_Window(benchmark::State& state) {
  useHeadlessDrivers();
  const int level = static_cast<int>(state.range(1));
  const bool heavy = level > 0;
  for (auto _ : state) {
    app::Options o = HeavyGym::options();
    o.windowWidth = 1080;
    o.windowHeight = 1920;
    frontend::GameWindow window(o, std::cerr);
    if (!window.ok()) {
      state.SkipWithError(window.error().c_str());
      return;
    }
    while (!window.audio() && window.runOnce()) {
    }
    if (heavy) HeavyGym::enter(window.app(), level);
    const auto settle = Clock::now() + std::chrono::seconds(1);
    while (Clock::now() < settle && window.runOnce()) {
    }
    // IRONARM_BENCH_WINDOW_SECONDS=600 runs ten minutes instead, to see the memory stay flat.
    const char* longer = std::getenv("IRONARM_BENCH_WINDOW_SECONDS");
    const double seconds = longer && std::atof(longer) > 0 ? std::atof(longer) : static_cast<double>(state.range(0));
    const double cpu0 = cpuSeconds();
    const int presented0 = window.framesPresented();
    const auto t0 = Clock::now();
    double nextTap = 0, nextSample = 0;
    long firstQuarter = 0, lastQuarter = 0, most = 0;
    for (;;) {
      const double at = std::chrono::duration<double>(Clock::now() - t0).count();
      if (at >= seconds) break;
      if (heavy && at >= nextTap) {
        nextTap += 0.2;
        HeavyGym::tap(window.app().game());
        HeavyGym::keepModesOn();
      }
      if (at >= nextSample) {
        nextSample += 0.25;
        const long kb = residentKb("VmRSS:");
        most = std::max(most, kb);
        if (at < seconds / 4) firstQuarter = std::max(firstQuarter, kb);
        if (at >= seconds * 3 / 4) lastQuarter = std::max(lastQuarter, kb);
      }
      if (!window.runOnce()) break;
    }
    const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
    state.counters["cpu_percent"] = 100 * (cpuSeconds() - cpu0) / wall;
    state.counters["presents_per_s"] = (window.framesPresented() - presented0) / wall;
    state.counters["rss_mb"] = most / 1024.0;
    state.counters["rss_first_quarter_mb"] = firstQuarter / 1024.0;
    state.counters["rss_last_quarter_mb"] = lastQuarter / 1024.0;
    state.counters["peak_rss_mb"] = residentKb("VmHWM:") / 1024.0;
    // What the drawing keeps, in millions of pixels (4 bytes each).
    frontend::Drawing& d = window.drawing();
    state.counters["sprite_mpx"] = (d.sprites().pixels() + d.sprites().preparedPixels()) / 1e6;
    state.counters["baked_mpx"] = (d.scene().baked().pixels() + d.scene().widgetBakes().pixels()) / 1e6;
    state.counters["text_mpx"] = d.texts().pixels() / 1e6;
  }
}
BENCHMARK(BM_Window)
    ->ArgNames({"seconds", "level"})
    ->Args({20, 950})
    ->Args({20, 300})
    ->Args({6, 0})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();

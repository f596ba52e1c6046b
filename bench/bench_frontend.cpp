// The front end's budgets: start-up to the first presented frame (400 ms),
// one title-screen frame at 1080 x 1920 with the software renderer (4 ms),
// and the processor time an idle title screen takes (5 % of one core).
//
// Runs without a display on SDL's offscreen video driver and dummy audio
// driver unless SDL_VIDEODRIVER / SDL_AUDIODRIVER say otherwise (under Xvfb,
// SDL_VIDEODRIVER=x11 measures a real window).
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "offline_main_scene.h"
#include "frontend/scene_signature.h"
#include "frontend/screenshot.h"
#include "frontend/window.h"
#include "presentation/title_manager.h"

namespace {

using Clock = std::chrono::steady_clock;

app::Options benchOptions() {
  app::Options o;
  o.memoryStore = true;
  o.autoFlush = false;
  o.offline = true;
  return o;
}

void useHeadlessDrivers() {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
}

double cpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_utime.tv_sec + u.ru_utime.tv_usec / 1e6 + u.ru_stime.tv_sec + u.ru_stime.tv_usec / 1e6;
}

// One full redraw of the title screen, the figure flipping as it does ten times a second.
void BM_TitleFrameSoftware1080x1920(benchmark::State& state) {
  useHeadlessDrivers();
  app::GameApp app(benchOptions());
  app.start();
  frontend::OffscreenCanvas canvas(1080, 1920);
  if (!canvas.ok()) {
    state.SkipWithError(canvas.error().c_str());
    return;
  }
  canvas.draw(app.game());  // rasterises the art and the texts once
  app.game().stepSeconds(0.1);
  canvas.draw(app.game());
  int frame = 0;
  for (auto _ : state) {
    if (++frame % 6 == 0) app.game().stepSeconds(0.1);
    canvas.draw(app.game());
  }
}
BENCHMARK(BM_TitleFrameSoftware1080x1920)->Unit(benchmark::kMillisecond);

// Every sprite of the folder rasterised once at a 540 x 960 window's scale: what
// an eager pass at start-up would cost (the game rasterises lazily, on first use).
void BM_RasteriseEverySpriteHalfScale(benchmark::State& state) {
  frontend::OffscreenCanvas canvas(540, 960);
  if (!canvas.ok()) {
    state.SkipWithError(canvas.error().c_str());
    return;
  }
  std::vector<std::string> names;
  for (auto& f : std::filesystem::directory_iterator(frontend::SpriteCache::defaultDir()))
    if (f.path().extension() == ".svg") names.push_back(f.path().stem().string());
  for (auto _ : state) {
    frontend::SpriteCache cache(canvas.renderer(), frontend::SpriteCache::defaultDir(), nullptr);
    for (const auto& n : names) benchmark::DoNotOptimize(cache.get(n, 0.5f).texture);
  }
  state.counters["sprites"] = static_cast<double>(names.size());
}
BENCHMARK(BM_RasteriseEverySpriteHalfScale)->Unit(benchmark::kMillisecond)->Iterations(3);

// In the process: window, renderer, fonts, sound device, store, the title scene, one presented frame.
void BM_StartupToFirstFrameInProcess(benchmark::State& state) {
  useHeadlessDrivers();
  double worstMs = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    frontend::GameWindow window(benchOptions(), std::cerr);
    if (!window.ok()) {
      state.SkipWithError(window.error().c_str());
      return;
    }
    while (window.framesPresented() == 0 && window.runOnce()) {
    }
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    worstMs = std::max(worstMs, ms);
    state.SetIterationTime(ms / 1000);
  }
  state.counters["worst_ms"] = worstMs;
}
BENCHMARK(BM_StartupToFirstFrameInProcess)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// The whole program: from fork to its report of the first presented frame
// (dynamic loading, option parsing and the save file included).
void BM_StartupToFirstFrameProgram(benchmark::State& state) {
  useHeadlessDrivers();
  const std::filesystem::path binary = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "ironarm";
  if (!std::filesystem::exists(binary)) {
    state.SkipWithError("the ironarm program is not built next to this benchmark");
    return;
  }
  const std::filesystem::path save = std::filesystem::temp_directory_path() / "ironarm-bench-startup.db";
  double worstMs = 0, reportedMs = 0;
  for (auto _ : state) {
    int pipeFd[2];
    if (pipe(pipeFd) != 0) {
      state.SkipWithError("no pipe");
      return;
    }
    const auto t0 = Clock::now();
    pid_t pid = fork();
    if (pid == 0) {
      dup2(pipeFd[1], 2);
      close(pipeFd[0]);
      setenv("IRONARM_STARTUP_REPORT", "1", 1);
      execl(binary.c_str(), "ironarm", "--save", save.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(pipeFd[1]);
    std::string seen;
    char buf[512];
    ssize_t n;
    while (seen.find("first frame after") == std::string::npos && (n = read(pipeFd[0], buf, sizeof buf)) > 0)
      seen.append(buf, static_cast<size_t>(n));
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    kill(pid, SIGTERM);  // our own child
    waitpid(pid, nullptr, 0);
    close(pipeFd[0]);
    auto at = seen.find("first frame after ");
    if (at == std::string::npos) {
      state.SkipWithError(("no first frame: " + seen).c_str());
      return;
    }
    reportedMs = std::max(reportedMs, std::atof(seen.c_str() + at + 18));
    worstMs = std::max(worstMs, ms);
    state.SetIterationTime(ms / 1000);
  }
  std::filesystem::remove(save);
  std::filesystem::remove(save.string() + "-wal");
  std::filesystem::remove(save.string() + "-shm");
  state.counters["worst_ms"] = worstMs;
  state.counters["reported_ms"] = reportedMs;
}
BENCHMARK(BM_StartupToFirstFrameProgram)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// The title screen left alone for range(0) seconds in a window range(1) wide
// (the default 540 x 960, or the full 1080 x 1920): the share of one core the
// whole process used (logic, drawing, mixing the music), after start-up settled.
void BM_IdleTitleCpu(benchmark::State& state) {
  useHeadlessDrivers();
  app::Options o = benchOptions();
  o.windowWidth = static_cast<int>(state.range(1));
  o.windowHeight = o.windowWidth * 16 / 9;
  for (auto _ : state) {
    frontend::GameWindow window(o, std::cerr);
    if (!window.ok()) {
      state.SkipWithError(window.error().c_str());
      return;
    }
    while (!window.audio() && window.runOnce()) {
    }
    window.audio()->waitAllReady(0);
    const auto settle = Clock::now() + std::chrono::milliseconds(500);
    while (Clock::now() < settle && window.runOnce()) {
    }
    const int presentedBefore = window.framesPresented();
    const double cpu0 = cpuSeconds();
    const auto t0 = Clock::now();
    const auto end = t0 + std::chrono::seconds(state.range(0));
    while (Clock::now() < end && window.runOnce()) {
    }
    const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
    state.counters["cpu_percent"] = 100 * (cpuSeconds() - cpu0) / wall;
    state.counters["presents_per_s"] = (window.framesPresented() - presentedBefore) / wall;
    state.counters["title_scene"] = window.app().game().sceneName() == "Title";
  }
}
BENCHMARK(BM_IdleTitleCpu)->Args({4, 540})->Args({4, 1080})->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

// The idle gym, range(0) logic frames each drawn on a 1080 x 1920 image
// that keeps its pixels: the share of frames the redraw check calls changed
// (the figures' fingerprint, and the scene's values as they are), the share
// whose calls all matched the frame before (nothing to show), and the frames
// the check called unchanged although some call differed (must stay 0).
void BM_IdleGymRedrawCheck(benchmark::State& state) {
  auto g = offlineMainScene(30);
  frontend::OffscreenCanvas canvas(1080, 1920);
  if (!canvas.ok()) {
    state.SkipWithError(canvas.error().c_str());
    return;
  }
  engine::Game& game = g->game();
  for (int i = 0; i < 30; ++i) g->stepFrame(), canvas.draw(game);
  long frames = 0, drawn = 0, asScene = 0, nothingNew = 0, missed = 0;
  for (auto _ : state) {
    uint64_t sig = frontend::sceneSignature(game, canvas.view(), true), values = frontend::sceneSignature(game);
    for (int i = 0; i < state.range(0); ++i) {
      g->stepFrame();
      const uint64_t s = frontend::sceneSignature(game, canvas.view(), true), v = frontend::sceneSignature(game);
      canvas.draw(game);
      const frontend::DamageStats& d = canvas.lastDamage();
      const bool same = !d.full && d.damaged.empty();
      ++frames;
      drawn += s != sig;
      asScene += v != values;
      nothingNew += same;
      missed += s == sig && !same;
      sig = s, values = v;
    }
  }
  state.counters["checked_changed_pct"] = 100.0 * drawn / frames;
  state.counters["values_changed_pct"] = 100.0 * asScene / frames;
  state.counters["calls_all_matched_pct"] = 100.0 * nothingNew / frames;
  state.counters["missed_frames"] = static_cast<double>(missed);
}
BENCHMARK(BM_IdleGymRedrawCheck)->Arg(360)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

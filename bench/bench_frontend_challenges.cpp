// The challenges' costs. The arm-wrestling fight: one logic frame of a live
// fight (budget 10 us), one drawn frame of a live fight with the camera
// shaking, both figures straining and the opponent's critical face showing,
// with the software renderer at 1080 x 1920 (budget 3 ms mean, 6 ms p99), and
// the first drawn frame after the fight starts, when its art is baked (budget
// 16 ms). The dumbbell challenge: a logic frame while it runs (10 us) and a
// drawn frame (3 ms mean).
//
// Runs without a display on SDL's offscreen video driver and dummy audio
// driver unless SDL_VIDEODRIVER / SDL_AUDIODRIVER say otherwise.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

#include "app/game_app.h"
#include "challenges/challenge_manager.h"
#include "core/data_ctrl.h"
#include "core/player_manager.h"
#include "frontend/screenshot.h"
#include "presentation/camera_shake.h"
#include "presentation/panel_on_off_manager.h"
#include "offline_main_scene.h"

namespace {

std::unique_ptr<app::GameApp> gym() {
  auto g = offlineMainScene(10);
  DataCtrl::dataCtrl->challengeLv = 8;
  DataCtrl::dataCtrl->playerCriticalProbability = 999;  // the player's critical face on nearly every tap
  return g;
}

// A tap on the tap area; the fever gauge is kept empty, since fever would
// give the player power back and end the even fight.
void tap(engine::Game& game) {
  DataCtrl::dataCtrl->feverCount = 0;
  if (engine::GameObject* t = game.findWidget("TapArea")) {
    game.pressWidget(*t);
    game.releaseWidget(*t);
  }
}

// Starts a fight against opponent 7 and keeps it live and even for good: the
// pushes and taps move nothing, and every roll of the opponent is critical.
void liveFight(app::GameApp& g) {
  ChallengeManager& cm = *ChallengeManager::instance;
  cm.ChallengeStartBtn(7);
  cm.opponentPower = 0;
  cm.opponentCriticalProbability = 1000;
  PlayerManager::instance->playerPowerSum = 0;
  for (int i = 0; i < 200 && cm.isChallengeFinish; ++i) g.stepFrame();
  for (int i = 0; i < 60; ++i) g.stepFrame();  // the camera closes in
}

using Clock = std::chrono::steady_clock;
constexpr auto kTick = std::chrono::microseconds(16667);

// A drawn frame, then the rest of its tick as the window spends it: work done
// ahead, then sleep.
void pacedFrame(app::GameApp& g, frontend::OffscreenCanvas& canvas, Clock::time_point& due) {
  g.stepFrame();
  canvas.draw(g.game());
  due += kTick;
  canvas.drawing().scene().prepareSome(due - std::chrono::milliseconds(4));
  std::this_thread::sleep_until(due);
}

// The gym drawn, then the stage panel open for half a second while the
// player picks an opponent, as before any fight.
void pickOpponent(app::GameApp& g, frontend::OffscreenCanvas& canvas) {
  auto due = Clock::now();
  for (int i = 0; i < 5; ++i) pacedFrame(g, canvas, due);
  PanelOnOffManager::instance->PanelOnOff(PanelOnOffManager::kChallenge);
  for (int i = 0; i < 30; ++i) pacedFrame(g, canvas, due);
}

// Logic frames with a tap every twelfth, as a player taps.
void logicFrames(benchmark::State& state, app::GameApp& g) {
  int frame = 0;
  for (auto _ : state) {
    if (++frame % 12 == 0) tap(g.game());
    g.stepFrame();
  }
}

// Drawn frames (each after its logic frame, a tap every twelfth), timed one by
// one for their mean and 99th percentile.
void drawnFrames(benchmark::State& state, app::GameApp& g, void (*setUp)(app::GameApp&)) {
  frontend::OffscreenCanvas canvas(1080, 1920);
  if (!canvas.ok()) {
    state.SkipWithError(canvas.error().c_str());
    return;
  }
  setUp(g);
  for (int i = 0; i < 30; ++i) {
    g.stepFrame();
    canvas.draw(g.game());
  }
  std::vector<double> ms;
  int frame = 0;
  for (auto _ : state) {
    if (++frame % 12 == 0) tap(g.game());
    g.stepFrame();
    const auto t0 = std::chrono::steady_clock::now();
    canvas.draw(g.game());
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  if (ms.empty()) return;
  std::sort(ms.begin(), ms.end());
  double sum = 0;
  for (double m : ms) sum += m;
  state.counters["draw_mean_ms"] = sum / static_cast<double>(ms.size());
  state.counters["draw_p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
}

void BM_FightLogicFrame(benchmark::State& state) {
  auto g = gym();
  liveFight(*g);
  logicFrames(state, *g);
  state.counters["live"] = ChallengeManager::instance->isChallengeFinish ? 0 : 1;
}
BENCHMARK(BM_FightLogicFrame)->Unit(benchmark::kMicrosecond);

void BM_FightDrawnFrame(benchmark::State& state) {
  auto g = gym();
  drawnFrames(state, *g, liveFight);
  state.counters["shaking"] = CameraShake::instance && CameraShake::instance->isShaking ? 1 : 0;
}
BENCHMARK(BM_FightDrawnFrame)->Unit(benchmark::kMillisecond)->Iterations(600);

// From the stage panel, open a moment as the player picks, to the first frame
// of the fight: the backdrop was made ready while the panel showed; the
// figures and arms are baked for their sizes here.
void BM_FirstFightFrame(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto g = gym();
    auto canvas = std::make_unique<frontend::OffscreenCanvas>(1080, 1920);
    if (!canvas->ok()) {
      state.SkipWithError(canvas->error().c_str());
      return;
    }
    pickOpponent(*g, *canvas);
    ChallengeManager::instance->ChallengeStartBtn(0);
    g->stepFrame();
    state.ResumeTiming();
    canvas->draw(g->game());
    state.PauseTiming();
    canvas.reset();
    g.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FirstFightFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

// The first two seconds of a fight, drawn frame by frame: the camera zooms in
// from the wide view, so the art is drawn ever larger; the slowest frame shows
// whether any art is made again on the way. Frames are paced as the window
// paces them, its time to spare making prepared art into textures.
void BM_FightOpeningFrames(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto g = gym();
    auto canvas = std::make_unique<frontend::OffscreenCanvas>(1080, 1920);
    if (!canvas->ok()) {
      state.SkipWithError(canvas->error().c_str());
      return;
    }
    pickOpponent(*g, *canvas);
    ChallengeManager::instance->ChallengeStartBtn(0);
    std::vector<double> ms;
    auto due = Clock::now();
    for (int i = 0; i < 120; ++i) {
      g->stepFrame();
      const auto t0 = Clock::now();
      canvas->draw(g->game());
      ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
      due = std::max(due + kTick, Clock::now());
      canvas->drawing().scene().prepareSome(due - std::chrono::milliseconds(4));
      std::this_thread::sleep_until(due);
    }
    state.counters["first_ms"] = ms[0];
    state.counters["over_16ms"] = static_cast<double>(std::count_if(ms.begin(), ms.end(), [](double m) { return m > 16; }));
    // The camera closes in from frame 90 on.
    double zoom = 0;
    for (size_t i = 90; i < ms.size(); ++i) zoom += ms[i];
    state.counters["zoom_mean_ms"] = zoom / static_cast<double>(ms.size() - 90);
    std::sort(ms.begin() + 1, ms.end());
    state.counters["slowest_later_ms"] = ms.back();
    state.counters["median_later_ms"] = ms[60];
    canvas.reset();
    g.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FightOpeningFrames)->Unit(benchmark::kMillisecond)->Iterations(3);

// A dumbbell challenge that runs for good: lifting every few frames, the clock stopped.
void runningDumbbellChallenge(app::GameApp& g) {
  DataCtrl::dataCtrl->playerMaxHp = 1e12;
  PlayerManager::instance->AbilitySumUpdate();
  ChallengeManager& cm = *ChallengeManager::instance;
  cm.DumbbellChallengeBtn();
  for (int i = 0; i < 200 && cm.isDumbbellChallengeFinish; ++i) g.stepFrame();
  cm.stopRoutine("DumbbellChallengeTimeGo");
  cm.maxDumbbellCount = 1 << 30;
}

void BM_DumbbellChallengeLogicFrame(benchmark::State& state) {
  auto g = gym();
  runningDumbbellChallenge(*g);
  logicFrames(state, *g);
  state.counters["running"] = ChallengeManager::instance->isDumbbellChallengeFinish ? 0 : 1;
}
BENCHMARK(BM_DumbbellChallengeLogicFrame)->Unit(benchmark::kMicrosecond);

void BM_DumbbellChallengeDrawnFrame(benchmark::State& state) {
  auto g = gym();
  drawnFrames(state, *g, runningDumbbellChallenge);
  state.counters["lifts"] = ChallengeManager::instance->currentDumbbellCount;
}
BENCHMARK(BM_DumbbellChallengeDrawnFrame)->Unit(benchmark::kMillisecond)->Iterations(600);

}  // namespace

BENCHMARK_MAIN();

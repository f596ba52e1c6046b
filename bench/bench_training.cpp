// The training screen's costs: the amount text every HUD label goes through,
// one logic frame of the main scene while a lift runs with 30 pickups in the
// air, and one drawn frame of the training screen with the software renderer.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/game_app.h"
#include "core/data_ctrl.h"
#include "core/player_manager.h"
#include "engine/game.h"
#include "presentation/ui_manager.h"
#include "scenes/core_managers.h"
#include "scenes/main_scene.h"
#include "scenes/training_screen.h"
#include "training/player_controller.h"

#if __has_include(<SDL.h>)
#include "frontend/screenshot.h"
#define BENCH_TRAINING_CAN_DRAW 1
#endif

namespace {

std::unique_ptr<app::GameApp> trainingGame() {
  app::Options o;
  o.memoryStore = true;
  o.testMode = true;
  auto app = std::make_unique<app::GameApp>(o);
  app->start();
  app->game().registerScene("Main", [](engine::Game& g) {
    scenes::buildMainScene(g, true);
    if (!PlayerManager::instance) scenes::addCoreManagers(g);
    if (!UIManager::instance) scenes::addTrainingScreen(g);
  });
  app->game().loadScene("Main");
  DataCtrl& d = *DataCtrl::dataCtrl;
  d.Language = 1;
  d.playerMaxHp = 1e9;
  PlayerManager::instance->AbilitySumUpdate();
  d.playerCurrentHp = PlayerManager::instance->playerMaxHpSum;
  d.gold = 123456789012345.0;
  for (int i = 0; i < 5; ++i) app->stepFrame();
  return app;
}

// Pickups whose counters are out of reach keep flying for the whole run, and
// a gauge too big to fill keeps the arm climbing (and draining HP) without
// ever finishing a lift that would add more.
void keepThirtyInFlight(app::GameApp& app) {
  PlayerController& pc = *PlayerController::instance;
  for (engine::GameObject* d : pc.DestiPos) d->localPosition = {0, 1e30f};
  for (int i = 0; i < 15; ++i) {
    pc.GoldRewardSpawn();
    pc.ExpRewardSpawn();
  }
  pc.maxTrainingGage = 1e30;
  app.stepFrame();
}

void BM_UIManagerChangeNumber20Digits(benchmark::State& state) {
  auto app = trainingGame();
  UIManager& ui = *UIManager::instance;
  const std::string number = "12345678901234567890";
  for (auto _ : state) {
    std::string text = ui.ChangeNumber(number);
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_UIManagerChangeNumber20Digits);

void BM_UIManagerChangeNumber20DigitsIntoLabel(benchmark::State& state) {
  auto app = trainingGame();
  UIManager& ui = *UIManager::instance;
  const std::string number = "12345678901234567890";
  std::string label;
  for (auto _ : state) {
    ui.ChangeNumber(number, label);
    benchmark::DoNotOptimize(label);
  }
}
BENCHMARK(BM_UIManagerChangeNumber20DigitsIntoLabel);

// A tap every twelfth frame keeps the arm lifting; the HUD redraws every frame.
void BM_TrainingFrameWith30Pickups(benchmark::State& state) {
  auto app = trainingGame();
  keepThirtyInFlight(*app);
  engine::Game& g = app->game();
  engine::GameObject& tap = *g.findWidget("TapArea");
  int frame = 0;
  for (auto _ : state) {
    if (++frame % 12 == 0) g.pressWidget(tap);
    app->stepFrame();
  }
  state.counters["pickups"] = static_cast<double>(PlayerController::instance->ParentsPos->children().size());
}
BENCHMARK(BM_TrainingFrameWith30Pickups);

#ifdef BENCH_TRAINING_CAN_DRAW
// Mid-lift with 30 pickups bursting around the hand, the same frame drawn
// again and again, each time in full (drawn in part, an unchanged frame
// would cost next to nothing).
void BM_DrawTrainingScreen1080x1920(benchmark::State& state) {
  auto app = trainingGame();
  PlayerController& pc = *PlayerController::instance;
  app->game().pressWidget(*app->game().findWidget("TapArea"));
  for (int i = 0; i < 15; ++i) {
    pc.GoldRewardSpawn();
    pc.ExpRewardSpawn();
  }
  for (int i = 0; i < 20; ++i) app->stepFrame();
  frontend::OffscreenCanvas canvas(1080, 1920);
  if (!canvas.ok()) {
    state.SkipWithError(canvas.error().c_str());
    return;
  }
  canvas.setIncremental(false);
  canvas.draw(app->game());  // the sprites and texts are made once
  for (auto _ : state) canvas.draw(app->game());
  state.counters["pickups"] = static_cast<double>(pc.ParentsPos->children().size());
}
BENCHMARK(BM_DrawTrainingScreen1080x1920)->Unit(benchmark::kMillisecond);
#endif

}  // namespace

BENCHMARK_MAIN();

// The panels' budgets: one logic frame of the main scene with the upgrade
// panel open within 40 us (even when the gold changes every frame, so every
// row and the HUD are written and fitted again), and a drawn frame
// of the dumbbell list while it scrolls within 8 ms with the software renderer
// at 1080 x 1920.
//
// Runs without a display on SDL's offscreen video driver unless
// SDL_VIDEODRIVER says otherwise.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "app/game_app.h"
#include "core/data_ctrl.h"
#include "core/player_manager.h"
#include "dumbbells/dumbbell_panel.h"
#include "presentation/audio_manager.h"
#include "presentation/message_manager.h"
#include "presentation/panel_on_off_manager.h"
#include "presentation/ui_manager.h"
#include "scenes/core_managers.h"
#include "scenes/main_scene.h"
#include "scenes/panels.h"
#include "upgrades/upgrade_manager.h"
#if __has_include("scenes/training_screen.h")
#include "scenes/training_screen.h"
#define BENCH_PANELS_HAVE_TRAINING_SCREEN 1
#endif
#if __has_include(<SDL.h>)
#include "frontend/screenshot.h"
#include "list_scroll_sweep.h"
#define BENCH_PANELS_HAVE_RENDERER 1
#endif

namespace {

// The main scene with the panels, built as the game builds it (whatever the
// scene builder does not hold yet is added in the game's order).
std::unique_ptr<app::GameApp> mainScene() {
  app::Options o;
  o.memoryStore = true;
  o.autoFlush = false;
  o.offline = true;
  auto app = std::make_unique<app::GameApp>(o);
  app->start();
  app->game().registerScene("Main", [](engine::Game& g) {
    scenes::buildMainScene(g, false);
    if (!PlayerManager::instance) scenes::addCoreManagers(g);
#ifdef BENCH_PANELS_HAVE_TRAINING_SCREEN
    if (!UIManager::instance) scenes::addTrainingScreen(g);
#endif
    if (!AudioManager::instance) g.createObject("AudioManager").addBehaviour<AudioManager>();
    if (!MessageManager::instance) g.createObject("MessageManager").addBehaviour<MessageManager>();
    if (!PanelOnOffManager::instance) scenes::addPanels(g);
  });
  app->game().loadScene("Main");
  app->stepFrame();
  // A mid-game save: big amounts, so every price and preview goes through the units.
  DataCtrl& d = *DataCtrl::dataCtrl;
  d.gold = 3.5e41;
  d.playerPowerCost = 1.2e40;
  d.playerMaxHpCost = 7.7e38;
  d.playerCriticalProbability = 640;
  d.playerLv = 300;
  PlayerManager::instance->AbilitySumUpdate();
  return app;
}

// One logic frame of the whole scene with the upgrade panel open.
void BM_FrameWithUpgradePanelOpen(benchmark::State& state) {
  auto app = mainScene();
  PanelOnOffManager::instance->PanelOnOff(PanelOnOffManager::kUpgrade);
  for (int i = 0; i < 120; ++i) app->game().step();
  for (auto _ : state) app->game().step();
  state.SetLabel("whole main-scene logic frame");
}
BENCHMARK(BM_FrameWithUpgradePanelOpen)->Unit(benchmark::kMicrosecond);

// The same while gold pours in: every frame the HUD's gold, the rows' looks
// and the texts that changed are written and fitted to their boxes again.
void BM_FrameWithUpgradePanelOpenGoldChanging(benchmark::State& state) {
  auto app = mainScene();
  PanelOnOffManager::instance->PanelOnOff(PanelOnOffManager::kUpgrade);
  for (int i = 0; i < 120; ++i) app->game().step();
  DataCtrl& d = *DataCtrl::dataCtrl;
  for (auto _ : state) {
    d.gold = d.gold * 1.001;
    app->game().step();
  }
}
BENCHMARK(BM_FrameWithUpgradePanelOpenGoldChanging)->Unit(benchmark::kMicrosecond);

// The fit step with the sixty-row dumbbell list open and no text changed:
// one comparison per shown label (hidden panels and rows out of view skipped).
void BM_FitTextsUnchanged(benchmark::State& state) {
  auto app = mainScene();
  PanelOnOffManager::instance->PanelOnOff(PanelOnOffManager::kDumbbell);
  app->game().step();
  for (auto _ : state) app->game().fitTexts();
}
BENCHMARK(BM_FitTextsUnchanged)->Unit(benchmark::kMicrosecond);

// The same frame with no panel open: the difference is the panel's share.
void BM_FrameWithNoPanel(benchmark::State& state) {
  auto app = mainScene();
  for (int i = 0; i < 120; ++i) app->game().step();
  for (auto _ : state) app->game().step();
}
BENCHMARK(BM_FrameWithNoPanel)->Unit(benchmark::kMicrosecond);

// The upgrade panel's own redraw: seven rows of levels, previews, prices,
// looks and locks, written again because the gold changed (Arg 1), or found
// unchanged and left as it is (Arg 0, most frames).
void BM_UpgradePanelRedraw(benchmark::State& state) {
  auto app = mainScene();
  PanelOnOffManager::instance->PanelOnOff(PanelOnOffManager::kUpgrade);
  UpgradeManager& um = *UpgradeManager::instance;
  DataCtrl& d = *DataCtrl::dataCtrl;
  const bool changing = state.range(0) != 0;
  for (auto _ : state) {
    if (changing) d.gold = d.gold * 1.001;
    um.UpdateUpgradePanelText();
    benchmark::DoNotOptimize(um.BtnText[0]->text.data());
  }
}
BENCHMARK(BM_UpgradePanelRedraw)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// The dumbbell panel's refresh of all sixty rows (on opening and after equipping).
void BM_DumbbellPanelRefresh(benchmark::State& state) {
  auto app = mainScene();
  DataCtrl::dataCtrl->dumbbellchallengeLv = 40;
  PanelOnOffManager::instance->PanelOnOff(PanelOnOffManager::kDumbbell);
  for (auto _ : state) DumbbellPanel::instance->UpdatePanel();
}
BENCHMARK(BM_DumbbellPanelRefresh)->Unit(benchmark::kMicrosecond);

#ifdef BENCH_PANELS_HAVE_RENDERER
// A logic frame and a drawn frame while the dumbbell list scrolls through all sixty rows.
void BM_DumbbellListScrollingDrawnFrame(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  auto app = mainScene();
  DataCtrl::dataCtrl->dumbbellchallengeLv = 30;
  PanelOnOffManager::instance->PanelOnOff(PanelOnOffManager::kDumbbell);
  frontend::OffscreenCanvas canvas(1080, 1920);
  if (!canvas.ok()) {
    state.SkipWithError(canvas.error().c_str());
    return;
  }
  sweepScrollList(state, canvas, app->game(), *DumbbellPanel::instance->ScrollView, [&] { app->game().step(); });
}
BENCHMARK(BM_DumbbellListScrollingDrawnFrame)->Unit(benchmark::kMillisecond);

// The training screen drawn with no panel open, for comparison.
void BM_TrainingDrawnFrame(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  auto app = mainScene();
  frontend::OffscreenCanvas canvas(1080, 1920);
  if (!canvas.ok()) {
    state.SkipWithError(canvas.error().c_str());
    return;
  }
  canvas.draw(app->game());
  for (auto _ : state) {
    app->game().step();
    canvas.draw(app->game());
  }
}
BENCHMARK(BM_TrainingDrawnFrame)->Unit(benchmark::kMillisecond);
#endif

}  // namespace

BENCHMARK_MAIN();

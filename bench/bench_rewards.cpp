// The rewards' budgets: one step of the alert routine (run ten times a second)
// within 2 us, and the achievements panel's per-frame redraw within 10 us,
// both on a mid-game save in the real main scene. A frame where a progress
// line changes (a gacha draw, a refine) is measured too.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/game_app.h"
#include "core/data_ctrl.h"
#include "core/player_manager.h"
#include "presentation/panel_on_off_manager.h"
#include "rewards/achieve_manager.h"
#include "rewards/call_icon_manager.h"
#include "offline_main_scene.h"

namespace {

std::unique_ptr<app::GameApp> mainScene() {
  auto app = offlineMainScene();
  DataCtrl& d = *DataCtrl::dataCtrl;
  d.gold = 3.5e41;
  d.playerPowerCost = 1.2e40;
  d.playerCriticalProbability = 640;
  d.playerLv = 300;
  d.achieveLv = 301;
  d.currentDumbbell = 12;
  d.dumbbellchallengeLv = 13;
  d.refineSum = 240;
  d.achieveRefineSum = 250;
  d.hairGachaSum = 400;
  d.playTime = 50000;
  d.achievePlayTime = 54000;
  PlayerManager::instance->AbilitySumUpdate();
  return app;
}

// Nothing claimable but the upgrades, so every condition is looked at.
void BM_AlertStep(benchmark::State& state) {
  auto app = mainScene();
  CallIconManager& cm = *CallIconManager::instance;
  for (auto _ : state) cm.CallIconCheck();
  state.SetLabel("budget 2 us");
}
BENCHMARK(BM_AlertStep)->Unit(benchmark::kNanosecond);

// The scene with the achievements panel open and drawn once.
AchieveManager& openAchievements(app::GameApp& app) {
  PanelOnOffManager::instance->PanelOnOff(PanelOnOffManager::kAchievement);
  for (int i = 0; i < 3; ++i) app.stepFrame();
  return *AchieveManager::instance;
}

void BM_AchievePanelRedraw(benchmark::State& state) {
  auto app = mainScene();
  AchieveManager& am = openAchievements(*app);
  for (auto _ : state) {
    am.UpdateAchievePanelText();
    am.UpdateAchieveContinue();
    benchmark::DoNotOptimize(am.InfoText[2]->text.data());
  }
  state.SetLabel("budget 10 us");
}
BENCHMARK(BM_AchievePanelRedraw)->Unit(benchmark::kMicrosecond);

// A frame in which one progress line has to be written again.
void BM_AchievePanelRedrawWithANewCount(benchmark::State& state) {
  auto app = mainScene();
  AchieveManager& am = openAchievements(*app);
  DataCtrl& d = *DataCtrl::dataCtrl;
  for (auto _ : state) {
    d.refineSum = d.refineSum == 240 ? 241 : 240;
    am.UpdateAchievePanelText();
    benchmark::DoNotOptimize(am.InfoText[2]->text.data());
  }
}
BENCHMARK(BM_AchievePanelRedrawWithANewCount)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

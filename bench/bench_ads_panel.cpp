// The ads panel's budget: its per-frame redraw (the four buttons: video label
// or time left) within 5 us of logic, both in the frames where nothing changed
// and in the frame each second where every countdown moves on.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/game_app.h"
#include "offline_main_scene.h"
#include "core/data_ctrl.h"
#include "presentation/panel_on_off_manager.h"
#include "rewards/ads_buff_manager.h"

namespace {

std::unique_ptr<app::GameApp> adsPanelOpen() {
  auto app = offlineMainScene();
  DataCtrl& d = *DataCtrl::dataCtrl;
  d.adsRandomGemRemainTime = 250;
  d.adsAutoTouchRemainTime = 170;
  d.adsX2BuffRemainTime = 299;
  d.adsX2GoldRemainTime = 61;
  PanelOnOffManager::instance->PanelOnOff(PanelOnOffManager::kAdsBuff);
  app->stepFrame();
  return app;
}

// The redraw as it runs in 59 frames of 60: every label already shows its time.
void BM_AdsPanelRedrawSteady(benchmark::State& state) {
  auto app = adsPanelOpen();
  AdsBuffManager& ab = *AdsBuffManager::instance;
  for (auto _ : state) ab.update();
  state.SetLabel("budget 5 us");
}
BENCHMARK(BM_AdsPanelRedrawSteady)->Unit(benchmark::kMicrosecond);

// The frame after a countdown step: all four labels are written again.
void BM_AdsPanelRedrawEveryRowChanged(benchmark::State& state) {
  auto app = adsPanelOpen();
  AdsBuffManager& ab = *AdsBuffManager::instance;
  DataCtrl& d = *DataCtrl::dataCtrl;
  int t = 200;
  for (auto _ : state) {
    t = t > 2 ? t - 1 : 200;
    d.adsRandomGemRemainTime = t;
    d.adsAutoTouchRemainTime = t + 1;
    d.adsX2BuffRemainTime = t + 2;
    d.adsX2GoldRemainTime = t + 3;
    ab.update();
  }
  state.SetLabel("budget 5 us, four store writes included");
}
BENCHMARK(BM_AdsPanelRedrawEveryRowChanged)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

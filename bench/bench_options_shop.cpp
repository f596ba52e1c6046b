// The options panel's and the gem shop's budgets: each panel's per-frame
// redraw within 10 us of logic, and a language chosen on the options panel
// with no frame (logic and drawing, software renderer at 1080 x 1920) longer
// than 50 ms, the Korean, Japanese and Chinese glyphs included.
//
// Runs without a display on SDL's offscreen video driver unless
// SDL_VIDEODRIVER says otherwise.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>

#include "app/game_app.h"
#include "offline_main_scene.h"
#include "core/data_ctrl.h"
#include "localization/option_manager.h"
#include "presentation/panel_on_off_manager.h"
#include "shop/shop_manager.h"
#if __has_include(<SDL.h>)
#include "frontend/screenshot.h"
#define BENCH_OPTIONS_HAVE_RENDERER 1
#endif

namespace {

std::unique_ptr<app::GameApp> mainScene() {
  auto app = offlineMainScene();
  // A late save: big amounts everywhere.
  DataCtrl& d = *DataCtrl::dataCtrl;
  d.gem = 123456;
  d.gold = 3.3e40;
  d.challengeLv = 45;
  return app;
}

void BM_OptionsPanelRedraw(benchmark::State& state) {
  auto app = mainScene();
  OptionManager& om = *OptionManager::instance;
  om.OptionPanelOnOff();
  app->stepFrame();
  for (auto _ : state) om.update();
  state.SetLabel("budget 10 us");
}
BENCHMARK(BM_OptionsPanelRedraw)->Unit(benchmark::kMicrosecond);

// Steady: the offers as last drawn.
void BM_ShopPanelRedraw(benchmark::State& state) {
  auto app = mainScene();
  PanelOnOffManager::instance->PanelOnOff(PanelOnOffManager::kShop);
  app->stepFrame();
  ShopManager& sm = *ShopManager::instance;
  for (auto _ : state) sm.update();
  state.SetLabel("budget 10 us");
}
BENCHMARK(BM_ShopPanelRedraw)->Unit(benchmark::kMicrosecond);

// Every frame new offers (a stage won) and new affordability (a trade): all
// three amounts are formatted again.
void BM_ShopPanelRedrawEveryOfferChanged(benchmark::State& state) {
  auto app = mainScene();
  PanelOnOffManager::instance->PanelOnOff(PanelOnOffManager::kShop);
  app->stepFrame();
  ShopManager& sm = *ShopManager::instance;
  DataCtrl& d = *DataCtrl::dataCtrl;
  int lv = 2;
  for (auto _ : state) {
    lv = lv < 60 ? lv + 1 : 2;
    d.challengeLv = lv;
    d.gem = lv * 20;
    sm.update();
  }
  state.SetLabel("budget 10 us, two store writes included");
}
BENCHMARK(BM_ShopPanelRedrawEveryOfferChanged)->Unit(benchmark::kMicrosecond);

#ifdef BENCH_OPTIONS_HAVE_RENDERER
// Each language in turn from the options panel's buttons: the frame of the
// tap and the three after it (labels are fitted on the next frame), drawn.
// The figure is the longest single frame seen.
void BM_LanguageSwitchLongestFrame(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  auto app = mainScene();
  frontend::OffscreenCanvas canvas(1080, 1920);
  if (!canvas.ok()) {
    state.SkipWithError(canvas.error().c_str());
    return;
  }
  OptionManager& om = *OptionManager::instance;
  om.OptionPanelOnOff();
  app->stepFrame();
  canvas.draw(app->game());
  double longestMs = 0;
  int lang = 1;
  for (auto _ : state) {
    lang = (lang + 1) % OptionManager::kLanguageCount;
    engine::GameObject& b = *app->game().findWidget("OptionManager.LanguageBtn[" + std::to_string(lang) + "]");
    app->game().pressWidget(b);
    app->game().releaseWidget(b);
    for (int f = 0; f < 4; ++f) {
      const auto t0 = std::chrono::steady_clock::now();
      app->stepFrame();
      canvas.draw(app->game());
      const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
      longestMs = std::max(longestMs, ms);
    }
  }
  state.counters["longest_frame_ms"] = longestMs;
  state.SetLabel("budget 50 ms per frame; time is four frames");
}
BENCHMARK(BM_LanguageSwitchLongestFrame)->Unit(benchmark::kMillisecond)->Iterations(30);
#endif

}  // namespace

BENCHMARK_MAIN();

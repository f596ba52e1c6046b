// The items' budgets: a 55-draw (the draws and filling 55 slots) within
// 200 us of logic; a drawn frame of the 55-draw result with its reveal and
// bursts at 1080 x 1920 with the software renderer within 3 ms mean and 6 ms
// p99; the item grid's per-frame redraw within 10 us of logic.
//
// Runs without a display on SDL's offscreen video driver unless
// SDL_VIDEODRIVER says otherwise.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

#include "app/game_app.h"
#include "core/data_ctrl.h"
#include "core/player_manager.h"
#include "items/gacha_manager.h"
#include "items/item_manager.h"
#include "presentation/panel_on_off_manager.h"
#include "offline_main_scene.h"
#if __has_include(<SDL.h>)
#include "frontend/screenshot.h"
#define BENCH_ITEMS_HAVE_RENDERER 1
#endif

namespace {

// The main scene as the game builds it, with a late-game collection: a high
// gacha level and something of every grade, so every slot and value is drawn.
std::unique_ptr<app::GameApp> lateGame() {
  auto app = offlineMainScene();
  DataCtrl& d = *DataCtrl::dataCtrl;
  d.gem = 2000000000;
  d.hairGachaSum = 20000;
  d.hairGachaLv = 12;
  d.playerLv = 600;
  ItemManager& im = *ItemManager::instance;
  for (int g = 0; g < 28; ++g) im.sumKey(0, g) = 1 + g * 3;
  im.currentHair = 0;  // every draw beats it: a burst on every slot
  PlayerManager::instance->AbilitySumUpdate();
  return app;
}

void BM_Draw55Logic(benchmark::State& state) {
  auto app = lateGame();
  PanelOnOffManager::instance->PanelOnOff(PanelOnOffManager::kGacha);
  GachaManager& gm = *GachaManager::instance;
  for (auto _ : state) {
    gm.isGachaOpen = false;
    gm.GachaHairBtn(55);
  }
  state.SetLabel("55 rolls, items stored, 55 slots filled, reveal started");
}
BENCHMARK(BM_Draw55Logic)->Unit(benchmark::kMicrosecond);

void BM_RelicDraw55Logic(benchmark::State& state) {
  auto app = lateGame();
  PanelOnOffManager::instance->PanelOnOff(PanelOnOffManager::kGacha);
  GachaManager& gm = *GachaManager::instance;
  for (auto _ : state) {
    gm.isGachaOpen = false;
    gm.GachaRelicBtn(55);
  }
}
BENCHMARK(BM_RelicDraw55Logic)->Unit(benchmark::kMicrosecond);

// The grid's redraw on a frame where nothing changed (what every open frame costs).
void BM_ItemGridRedraw(benchmark::State& state) {
  auto app = lateGame();
  PanelOnOffManager::instance->PanelOnOff(PanelOnOffManager::kItem);
  ItemManager& im = *ItemManager::instance;
  im.UpdatePanel();
  for (auto _ : state) {
    im.TapBtnUpdate();
    im.UpdatePanel();
    im.UpdateContinue();
    benchmark::DoNotOptimize(im.InfoText[27]->text.data());
  }
  state.SetLabel("tabs + 28 slots + hold check, nothing changed");
}
BENCHMARK(BM_ItemGridRedraw)->Unit(benchmark::kMicrosecond);

// The same with every slot formatted again (a tab switch or a new language).
void BM_ItemGridRedrawAll(benchmark::State& state) {
  auto app = lateGame();
  PanelOnOffManager::instance->PanelOnOff(PanelOnOffManager::kItem);
  ItemManager& im = *ItemManager::instance;
  for (auto _ : state) {
    im.invalidatePanel();
    im.UpdatePanel();
  }
}
BENCHMARK(BM_ItemGridRedrawAll)->Unit(benchmark::kMicrosecond);

void BM_RelicPanelRedraw(benchmark::State& state) {
  auto app = lateGame();
  ItemManager& im = *ItemManager::instance;
  im.currentItemKind = 3;
  PanelOnOffManager::instance->PanelOnOff(PanelOnOffManager::kItem);
  for (auto _ : state) im.UpdateRelicPanel();
}
BENCHMARK(BM_RelicPanelRedraw)->Unit(benchmark::kMicrosecond);

#ifdef BENCH_ITEMS_HAVE_RENDERER
// Logic and drawn frames of the 55-draw result: the reveal runs and every slot
// bursts; a new draw starts every 1.3 s, so the timed frames are all reveal.
void BM_Draw55ResultDrawnFrame(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  auto app = lateGame();
  PanelOnOffManager::instance->PanelOnOff(PanelOnOffManager::kGacha);
  GachaManager& gm = *GachaManager::instance;
  frontend::OffscreenCanvas canvas(1080, 1920);
  if (!canvas.ok()) {
    state.SkipWithError(canvas.error().c_str());
    return;
  }
  canvas.draw(app->game());
  // One full draw first, so the art of every grade shown is baked once.
  gm.GachaHairBtn(55);
  for (int i = 0; i < 78; ++i) {
    app->game().step();
    canvas.draw(app->game());
  }
  std::vector<double> ms;
  int frame = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    if (frame++ % 78 == 0) {
      gm.isGachaOpen = false;
      gm.GachaHairBtn(55);
    }
    app->game().step();
    canvas.draw(app->game());
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  std::sort(ms.begin(), ms.end());
  if (!ms.empty()) state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
  state.SetLabel("draw + logic frame");
}
BENCHMARK(BM_Draw55ResultDrawnFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0);
#endif

}  // namespace

BENCHMARK_MAIN();

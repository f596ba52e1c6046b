// The player's stat update and one logic frame of the main scene with the core
// managers (levelling easing every frame, the HP refill, the play-time count).
#include <benchmark/benchmark.h>

#include "app/game_app.h"
#include "core/data_ctrl.h"
#include "core/game_manager.h"
#include "core/player_manager.h"
#include "items/item_manager.h"
#include "scenes/core_managers.h"
#include "scenes/main_scene.h"

namespace {

// The real game headless with the main scene and its core managers.
struct CoreScene {
  app::GameApp app{[] {
    app::Options o;
    o.memoryStore = true;
    return o;
  }()};
  CoreScene() {
    app.start();
    app.game().registerScene("Main", [](engine::Game& g) {
      scenes::buildMainScene(g, false);
      if (!PlayerManager::instance) scenes::addCoreManagers(g);
    });
    app.game().loadScene("Main");
    // A player well into the game: items, relics, certain criticals.
    DataCtrl& d = *DataCtrl::dataCtrl;
    d.playerLv = 350;
    d.playerPower = 1.5e40;
    d.playerCriticalProbability = 1000;
    d.currentDumbbell = 30;
    ItemManager& im = *ItemManager::instance;
    im.hairSumS = 4;
    im.currentHair = 6;
    im.costumeSumAA = 2;
    im.currentCostume = 5;
    im.relicLv01 = 120;
    im.relicLv05 = 80;
  }
};

void BM_AbilitySumUpdate(benchmark::State& state) {
  CoreScene s;
  PlayerManager& pm = *PlayerManager::instance;
  for (auto _ : state) {
    pm.AbilitySumUpdate();
    benchmark::DoNotOptimize(pm.playerPowerSum);
  }
  state.SetLabel("target under 2 us");
}
BENCHMARK(BM_AbilitySumUpdate);

void BM_MainSceneLogicFrame(benchmark::State& state) {
  CoreScene s;
  PlayerManager& pm = *PlayerManager::instance;
  DataCtrl& d = *DataCtrl::dataCtrl;
  int frames = 0;
  for (auto _ : state) {
    // Keep experience easing in (and a level-up now and then), as in training.
    if (++frames % 30 == 0) {
      if (d.playerLv >= 990) d.playerLv = 350;
      pm.ExpGrant(GameManager::instance->lvExp[d.playerLv] * 0.2);
    }
    s.app.stepFrame();
  }
  state.SetLabel("target under 20 us");
}
BENCHMARK(BM_MainSceneLogicFrame);

}  // namespace

BENCHMARK_MAIN();

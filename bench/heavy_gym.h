#pragma once
// The heaviest gym a player meets: a late save (level 950, amounts up to
// 1e300, every item and relic held), gold mode and fever both on, a tap every
// 0.2 s and the upgrade panel open. `HeavyGym::step` keeps it that way: when
// fever or gold mode runs out its gauge is filled again.
#include <memory>
#include <string>

#include "app/game_app.h"
#include "core/data_ctrl.h"
#include "core/player_manager.h"
#include "core/save_keys.h"
#include "engine/game.h"
#include "platform/settings_store.h"
#include "presentation/panel_on_off_manager.h"
#include "presentation/ui_manager.h"
#include "training/gold_mode_manager.h"

struct HeavyGym {
  // Logic frames between taps (0.2 s).
  static constexpr int kTapFrames = 12;

  // The stored keys of a late save; `level` 950 for the late one, 300 for a mid one.
  static void writeSave(platform::SettingsStore& s, int level) {
    for (const core::SaveKey& k : core::allSaveKeys()) {
      if (k.owner != "ItemManager" || k.kind != core::SaveKey::Kind::Int) continue;
      if (k.key.find("Sum") != std::string::npos) s.setInt(k.key, 9);
      else if (k.key.rfind("relicLv", 0) == 0) s.setInt(k.key, 20);
    }
    const double big = level >= 900 ? 1e300 : 1e90;
    s.setInt("playerLv", level);
    s.setNumberText("gold", big);
    s.setInt("gem", 2000000000);
    s.setNumberText("currentExp", big / 7);
    s.setNumberText("playerPower", big / 3);
    s.setNumberText("playerMaxHp", big / 5);
    s.setNumberText("playerCurrentHp", big / 5);
    s.setNumberText("playerRestoreHp", big / 11);
    for (const char* cost : {"playerPowerCost", "playerCriticalPowerCost", "playerCriticalProbabilityCost",
                             "playerMaxHpCost", "playerRestoreHpCost", "playerSuperCriticalProbabilityCost"})
      s.setNumberText(cost, big / 13);
    s.setInt("playerPowerLv", level * 9);
    s.setInt("challengeLv", level / 10);
    s.setInt("dumbbellchallengeLv", 60);
    s.setInt("currentDumbbell", 59);
  }

  static app::Options options() {
    app::Options o;
    o.memoryStore = true;
    o.autoFlush = false;
    o.offline = true;
    o.startMain = true;
    return o;
  }

  // The save written into a running game and the gym loaded afresh on it.
  static void enter(app::GameApp& app, int level = 950) {
    writeSave(app.store(), level);
    app.game().loadScene("Main");
    for (int i = 0; i < 5; ++i) app.stepFrame();
    PlayerManager::instance->AbilitySumUpdate();
    PanelOnOffManager::instance->PanelOnOff(PanelOnOffManager::kUpgrade);
    keepModesOn();
    for (int i = 0; i < 30; ++i) app.stepFrame();
  }

  // Fever and gold mode on; filling a gauge starts its mode on the next frames.
  static void keepModesOn() {
    DataCtrl& d = *DataCtrl::dataCtrl;
    if (UIManager::instance && !UIManager::instance->isFever) d.feverCount = 200;
    if (GoldModeManager* gm = GoldModeManager::instance; gm && !gm->isGoldMode) {
      d.goldModeCount = 300;
      gm->GoldModeBtn();
    }
  }

  static void tap(engine::Game& game) {
    if (engine::GameObject* area = game.findWidget("TapArea")) {
      game.pressWidget(*area);
      game.releaseWidget(*area);
    }
  }

  // One logic frame of the heavy state.
  void step(app::GameApp& app) {
    if (++frame_ % kTapFrames == 0) tap(app.game());
    if (frame_ % 30 == 0) keepModesOn();
    app.stepFrame();
  }

 private:
  long frame_ = 0;
};

// A fresh game in the heavy state.
inline std::unique_ptr<app::GameApp> heavyGym(int level = 950) {
  auto g = std::make_unique<app::GameApp>(HeavyGym::options());
  g->start();
  HeavyGym::enter(*g, level);
  return g;
}

#pragma once
// The main scene for the challenge tests: a real game headless, driven
// through its widgets (the HUD buttons, the panels, the tap area).
#include <string>

#include "app/game_app.h"
#include "challenges/challenge_manager.h"
#include "core/data_ctrl.h"
#include "core/player_manager.h"
#include "engine/game.h"
#include "localization/language_manager.h"
#include "training/player_controller.h"
#include "headless_game.h"
#include "panels_test_support.h"

namespace challenge_test {

inline std::string at(const char* field, int i) { return std::string("ChallengeManager.") + field + "[" + std::to_string(i) + "]"; }

struct Stage {
  explicit Stage(bool testMode = true, const std::string& save = {}) : app(testsupport::gameOptions(testMode, save)) {
    panels_test::start(app);
  }
  app::GameApp app;
  engine::Game& game() { return app.game(); }
  DataCtrl& d() { return *DataCtrl::dataCtrl; }
  ChallengeManager& cm() { return *ChallengeManager::instance; }
  PlayerController& pc() { return *PlayerController::instance; }
  const std::string& text(int n) { return LanguageManager::languageManager->text(n); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) app.stepFrame();
  }
  void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }
  bool shown(const std::string& name) { return game().findWidget(name) != nullptr; }
  void tap(const std::string& name) { panels_test::tap(app, name); }
  // Far stronger than any opponent: one tap takes a fight.
  void strong() {
    d().playerPower = 1e40;
    PlayerManager::instance->AbilitySumUpdate();
  }
  bool live() { return (cm().isChallenge || cm().isBjChallenge) && !(cm().isChallengeFinish && cm().isBjChallengeFinish); }
  // Opens the stage panel, picks stage `stage` and taps slot `slot`.
  void startFight(int stage, int slot) {
    tap("UIManager.ChallengeBtnImage");
    if (stage > 0) tap(at("TapBtnObj", stage));
    tap(at("SlotBtn", slot));
  }
  // Waits for the fight to go live (at most `limit` seconds).
  void untilLive(double limit = 5) {
    for (int i = 0; i < limit * 60 && !live(); ++i) frames(1);
  }
  // Takes the next fight with taps once it is live.
  void winFight() {
    untilLive();
    for (int i = 0; i < 120 && live(); ++i) {
      if (pc().fightDestiGage < cm().maxFightGage) tap("TapArea");
      else frames(1);
    }
  }
  // Lets the opponent push the next fight down.
  void loseFight() {
    untilLive();
    for (int i = 0; i < 60 * 60 && live(); ++i) frames(1);
  }
  void untilButtons() {
    for (int i = 0; i < 300 && !shown("ChallengeManager.RewardBtn") && !shown("ChallengeManager.OkBtn"); ++i) frames(1);
  }
  void winMatch(int stage, int slot) {
    startFight(stage, slot);
    winFight();
    winFight();
    untilButtons();
  }
};

}  // namespace challenge_test

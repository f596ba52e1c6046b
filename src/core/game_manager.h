#pragma once
// The main scene's start-up coordinator: test mode, the level-experience table,
// the play-time counter, the back key (exit confirmation, then quit) and, in
// test mode only, the developer shortcuts.
#include <functional>
#include <vector>

#include "engine/behaviour.h"

namespace engine {
class GameObject;
}

class GameManager : public engine::Behaviour, public engine::SingleInstance<GameManager> {
 public:
  // Entry L is the experience needed to rise from level L (entry 0 unused).
  std::vector<double> lvExp;
  // Shorter cool-downs and the developer keys; fixed at scene start.
  bool isTest = false;
  // The marker object: test mode is on exactly when it is active at start.
  engine::GameObject* TestText = nullptr;

  // The exit confirmation, wired by its panel: openExitPanel closes every other
  // panel and shows it; exitPanelShowing says whether it is up. Without them
  // the first back press only counts as shown, and the second quits.
  std::function<void()> openExitPanel;
  std::function<bool()> exitPanelShowing;
  // The keyboard's first answer to the back key: closes whatever card, page
  // or panel is open (true) before the exit question is asked.
  std::function<bool()> closeOpenPanel;

  void start() override;
  void update() override;

  void LvExpSetting();
  engine::Routine PlayTime();
  // Developer button: wipes the whole save.
  void ResetGame();
  // Developer button and the I key: one more of every grade (or 1..4 of every relic).
  void ItemAddCheatBtn();
  void KeyboardCheat();

 private:
  void backKey_();
  bool exitAsked_ = false;
};

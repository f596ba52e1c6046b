#pragma once
// The three alert dots, brought up to date ten times a second: on the upgrade
// button when an upgrade is affordable, on the achievements button when a goal
// can be claimed, and on the dumbbell button when a dumbbell newer than the
// equipped one is available. All three go while a challenge runs.
#include "engine/behaviour.h"
#include "engine/game_object.h"

class CallIconManager : public engine::Behaviour, public engine::SingleInstance<CallIconManager> {
 public:
  static constexpr float kStepSeconds = 0.1f;

  engine::GameObject* CallIconAchieve = nullptr;
  engine::GameObject* CallIconUpgrade = nullptr;
  engine::GameObject* CallIconDumbbell = nullptr;

  void start() override;
  // One step of the alert routine.
  void CallIconCheck();

  static bool upgradeAffordable();
  static bool newerDumbbell();

 private:
  engine::Routine callIconRoutine_();
};

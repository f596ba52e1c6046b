/*
 * Shows or hides three alert icons by comparing the stored gold, gems and levels with what each
 * button offers, once at start and then after every wait of the routine.
 */
#include "rewards/call_icon_manager.h"

#include "core/data_ctrl.h"
#include "dumbbells/dumbbell_manager.h"
#include "rewards/achieve_manager.h"
#include "challenges/challenge_manager.h"
#include "upgrades/upgrade_manager.h"

namespace {
// Touches the object only on a real change, as the check runs many times a second.
void show(engine::GameObject* o, bool on) {
  if (o && o->activeSelf() != on) o->setActive(on);
}
constexpr int kCertain = 1000;  // per mille
}  // namespace

void CallIconManager::start() {
  CallIconCheck();
  startRoutine(callIconRoutine_(), "CallIcon");
}

engine::Routine CallIconManager::callIconRoutine_() {
  for (;;) {
    co_await engine::waitSeconds(kStepSeconds);
    CallIconCheck();
  }
}

bool CallIconManager::upgradeAffordable() {
  const DataCtrl& d = *DataCtrl::dataCtrl;
  const double gold = d.gold;
  // Counted in per mille: below 1000 the gold upgrade for it can still raise the alert, and at
  // exactly 1000 the gem-priced one takes its place.
  const int critical = d.playerCriticalProbability;
  const int gemCost = UpgradeManager::instance ? UpgradeManager::instance->superCriticalGemCost : 10;
  return gold >= d.playerPowerCost || gold >= d.playerCriticalPowerCost ||
         (gold >= d.playerCriticalProbabilityCost && critical < kCertain) || gold >= d.playerMaxHpCost ||
         gold >= d.playerRestoreHpCost || (critical == kCertain && d.gem >= gemCost);
}

bool CallIconManager::newerDumbbell() {
  const DataCtrl& d = *DataCtrl::dataCtrl;
  const int e = d.currentDumbbell;
  const int limit = DumbbellManager::instance ? DumbbellManager::instance->dumbbellLimit : 60;
  // With the last dumbbell held there is nothing newer: n passes every level.
  const int n = e == limit - 1 ? e + 2 : e + 1;
  // With a limit of 60 and dumbbell 10 held, n is 11 and the alert needs a level of 12 or more;
  // with 59 held, n is 61.
  return n < d.dumbbellchallengeLv;
}

void CallIconManager::CallIconCheck() {
  if (ChallengeManager::inAnyChallenge()) {
    show(CallIconUpgrade, false);
    show(CallIconAchieve, false);
    show(CallIconDumbbell, false);
    return;
  }
  show(CallIconUpgrade, upgradeAffordable());
  show(CallIconAchieve, AchieveManager::anyClaimable());
  show(CallIconDumbbell, newerDumbbell());
}

/*
 * Turns a tap into a push on the active gauge. A tap passes the rate limit, then the exhaustion
 * and lift checks, and only then feeds the counters, rolls for a critical and moves a target gauge
 * on PlayerController. A fight tap outside fever also drains HP, and reaching zero starts an
 * exhaustion that a delayed call ends. The per-frame update runs the timers down, lets the lift
 * speed sink and sends the automatic taps through the same path.
 */
#include "training/click_screen.h"

#include "core/stat_count.h"

#include <algorithm>

#include "core/data_ctrl.h"
#include "engine/random.h"
#include "core/player_manager.h"
#include "items/item_manager.h"
#include "presentation/ui_manager.h"
#include "rewards/ads_buff_manager.h"
#include "challenges/challenge_manager.h"
#include "training/gold_mode_manager.h"
#include "training/player_controller.h"


namespace {
// Falls back to 1, which leaves a product unchanged, without an item manager or for an index
// outside the table.
float relicBuff(int i) {
  const ItemManager* im = ItemManager::instance;
  return im && i >= 0 && i < static_cast<int>(im->relicBuff.size()) ? im->relicBuff[i] : 1.0f;
}
}  // namespace

void ClickScreen::ScreenClick() {
  PlayerController* pc = PlayerController::instance;
  if (!pc || !DataCtrl::dataCtrl) return;
  DataCtrl& d = *DataCtrl::dataCtrl;

  // Every tap speeds the lift up, whether it counts or not.
  if (pc->dumbbellLiftUpSpeed < pc->dumbbellLiftUpMaxSpeedLimit)
    pc->dumbbellLiftUpSpeed = std::min(pc->dumbbellLiftUpSpeed + 0.1f, pc->dumbbellLiftUpMaxSpeedLimit);

  if (clickPow > 0) return;
  // The interval starts before the checks below, so a tap they turn away still uses it up.
  clickPow = kTapInterval;

  if (pc->isExhausted) return;
  const bool training = !ChallengeManager::inAnyChallenge();
  // The arm has not reached the last tap's target yet, or is being lowered.
  if (training && pc->currentTrainingGage < pc->trainingDestiGage) return;
  if (pc->isTrainingReset) return;

  stats::count(&DataCtrl::statTaps);
  if (UIManager::instance) UIManager::instance->AddFeverCount();
  if (GoldModeManager::instance) GoldModeManager::instance->AddGoldModeCount();

  // A tier whose chance is certain is already folded into power: roll the next one.
  const int critChance = d.playerCriticalProbability;
  // With a critical chance of 1000 and a super chance of 250, the first branch is skipped and the
  // super tier is rolled at 250.
  const int superChance = d.playerSuperCriticalProbability;
  if (critChance < 1000) {
    probability = critChance;
    appliedCriticalPower = static_cast<double>(static_cast<float>(d.playerCriticalPower) * relicBuff(1));
  } else if (superChance < 1000) {
    probability = superChance;
    appliedCriticalPower = static_cast<double>(static_cast<float>(d.playerSuperCriticalPower) * relicBuff(9));
  } else if (superChance == 1000) {
    probability = d.playerUltraCriticalProbability;
    appliedCriticalPower = static_cast<double>(static_cast<float>(d.playerUltraCriticalPower));
  }

  // Rolls 1 to 1000: a chance of 250 hits on 1 to 250, and a chance of 0 never hits.
  criticalNum = random().range(1, 1001);
  if (probability >= criticalNum) {
    criticalPow = appliedCriticalPower;
    // FigurePose fires its critical sparks when this value rises, so a new hit shows even while
    // the last one is still running down.
    critialHeadPow = 0.5f;
  } else {
    criticalPow = 1;
  }

  const double power = PlayerManager::instance ? PlayerManager::instance->playerPowerSum : 0;
  if (ChallengeManager::instance->isChallenge || ChallengeManager::instance->isBjChallenge) {
    if (!(d.playerCurrentHp > 0)) return;
    pc->fightDestiGage = std::min(pc->fightDestiGage + power * criticalPow, ChallengeManager::instance->maxFightGage);
    // Fever taps cost no HP.
    if (UIManager::instance && UIManager::instance->isFever) return;
    // The push comes first, so the tap that spends the last HP still moves the gauge. Opponent
    // power 50 with a buff of 1 costs 10 HP.
    d.playerCurrentHp -= ChallengeManager::instance->opponentPower * static_cast<double>(0.2f) * static_cast<double>(relicBuff(6));
    if (!pc->isExhausted && d.playerCurrentHp <= 0) {
      d.playerCurrentHp = 0;
      pc->isExhausted = true;
      InvokeIsExhaustedFalse();
    }
    return;
  }
  if (pc->maxTrainingGage > pc->currentTrainingGage) {
    pc->trainingDestiGage = std::min(pc->trainingDestiGage + power * criticalPow, pc->maxTrainingGage);
    if (training && GoldModeManager::instance && GoldModeManager::instance->isGoldMode) pc->GoldRewardSpawn();
  }
}

void ClickScreen::InvokeIsExhaustedFalse() {
  // Dropping the pending call keeps an earlier timer from ending a newer exhaustion too soon.
  cancelInvoke("IsExhaustedFalse");
  invoke("IsExhaustedFalse", kExhaustedSeconds, [this] { IsExhaustedFalse(); });
}

void ClickScreen::IsExhaustedFalse() {
  PlayerController* pc = PlayerController::instance;
  if (!pc) return;
  pc->isExhausted = false;
  if (pc->PlayerAnim) pc->PlayerAnim->setTrigger("IsExhaustedEnd");
}

void ClickScreen::update() {
  const float dt = deltaTime();
  if (clickPow > 0) clickPow -= dt;
  if (critialHeadPow > 0) critialHeadPow -= dt;
  if (PlayerController* pc = PlayerController::instance) {
    // Idle hands: the lift speed sinks back to its start within 0.8 s.
    if (pc->dumbbellLiftUpSpeed > pc->dumbbellLiftUpInitSpeed)
      pc->dumbbellLiftUpSpeed = std::max(pc->dumbbellLiftUpSpeed - pc->dumbbellLiftUpMaxSpeedLimit * dt,
                                         pc->dumbbellLiftUpInitSpeed);
  }
  // Auto touch taps every frame in training; the rate limit still counts one tap in 0.2 s.
  const AdsBuffManager* ads = AdsBuffManager::instance;
  // Runs after the countdown above, so a tap can count in the very frame the interval ends.
  if (ads && ads->isAuto && !ChallengeManager::inAnyChallenge()) ScreenClick();
}

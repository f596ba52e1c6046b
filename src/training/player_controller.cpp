/*
 * Advances a lift or a fight each frame and poses the player figure to match. Both gauges chase a
 * target: currentTrainingGage climbs to trainingDestiGage, and ChallengeManager's fightGage moves
 * either way to fightDestiGage. update() picks faces and hands before it moves the gauges, so they
 * show the values left by the frame before. The class relies on ChallengeManager::instance
 * existing before start().
 */
#include "training/player_controller.h"

#include "core/stat_count.h"

#include <algorithm>

#include "core/app_services.h"
#include "core/data_ctrl.h"
#include "core/player_manager.h"
#include "dumbbells/dumbbell_manager.h"
#include "engine/game.h"
#include "items/item_manager.h"
#include "presentation/audio_manager.h"
#include "presentation/ui_manager.h"
#include "challenges/challenge_manager.h"
#include "training/click_screen.h"
#include "training/gold_mode_manager.h"
#include "training/player_anim_controller.h"


namespace {
bool feverOn() { return UIManager::instance && UIManager::instance->isFever; }
bool winAnim() { return PlayerAnimController::instance && PlayerAnimController::instance->isWinAnim; }
bool loseAnim() { return PlayerAnimController::instance && PlayerAnimController::instance->isLoseAnim; }
// Without its manager this gives 0, and so does criticalPow(); either one makes the upward gauge
// steps 0, so nothing climbs.
double powerSum() { return PlayerManager::instance ? PlayerManager::instance->playerPowerSum : 0; }
double criticalPow() { return ClickScreen::instance ? ClickScreen::instance->criticalPow : 0; }
float relicBuff(int i) {
  const ItemManager* im = ItemManager::instance;
  return im && i >= 0 && i < static_cast<int>(im->relicBuff.size()) ? im->relicBuff[i] : 1.0f;
}
}  // namespace

void PlayerController::awake() {
  auto& services = core::appServices();
  if (services.setScreenMode) services.setScreenMode(1080, 1920, true);
  if (services.keepAwake) services.keepAwake(true);
}

void PlayerController::start() {
  startPosY = 0.62f;
  winPosY = -0.1f;
  losePosY = -0.2f;
  opponentArmLosePosY = -0.16f;
  trainingStartPosY = -6;
  trainingEndPosY = 2;
  trainingTotalLength = 8;
  // Distances from the middle to each end: 0.62 + 0.1 = 0.72 for a win, 0.62 + 0.2 = 0.82 for a
  // loss.
  totalWinLength = static_cast<double>(startPosY - winPosY);
  totalLoseLength = static_cast<double>(startPosY - losePosY);
  if (OpponentArmIK) opponentArmStartPosY = OpponentArmIK->localPosition.y;
  totalOpponentArmLength = static_cast<double>(opponentArmStartPosY + 0.16f);
  startArmScale = 1;
  endArmScale = static_cast<double>(0.6f);
  dumbbellLiftUpInitSpeed = 1;
  dumbbellLiftUpSpeed = 1;
  dumbbellLiftUpMaxSpeedLimit = 5;
  FightPos = {-2.39f, -1.04f};
  isTrainingReset = false;
  isExhausted = false;
  // The pose has to be read before PlayerPosScaleSetting() below, which writes TrainingPos and
  // TrainingScale back to the figure.
  if (PlayerTrasform) {
    TrainingPos = PlayerTrasform->localPosition;
    TrainingScale = PlayerTrasform->localScale;
  }
  if (TraingArmIK) TraingArmIK->localPosition = {1.5f, -6};
  if (ArmsObj) ArmsObj->localPosition = {0, 0.62f};
  followDumbbell_();
  PlayerPosScaleSetting();
}

void PlayerController::followDumbbell_() {
  const DumbbellManager* dm = DumbbellManager::instance;
  if (!dm || !DataCtrl::dataCtrl) return;
  const int d = DataCtrl::dataCtrl->currentDumbbell;
  // The index is recorded after the checks pass, so a table that is not ready yet is tried again
  // next frame. A change of dumbbell discards the lift in progress.
  if (d == appliedDumbbell_ || d < 0 || d >= static_cast<int>(dm->dumbbellMaxHp.size())) return;
  appliedDumbbell_ = d;
  maxTrainingGage = dm->dumbbellMaxHp[d];
  currentTrainingGage = 0;
  trainingDestiGage = 0;
}

void PlayerController::update() {
  followDumbbell_();
  UpdatePlayerHead();
  UpdateFightHandSprite();
  if (ChallengeManager::inFight()) {
    UpdateOpponentHead();
    UpdateFightArmPos();
    UpdateFightArmLength();
  } else {
    UpdateTraingArmPos();
    UpdateSpawnRewardHandPos();
  }
  // The pose reads whether the arm is climbing.
  if (PlayerAnim) PlayerAnim->setBool("IsLifting", !isTrainingReset && currentTrainingGage < trainingDestiGage);
}

// Puts the figure in the place of the current mode. start() calls it but update() does not, so a
// change of mode needs its own call.
void PlayerController::PlayerPosScaleSetting() {
  if (ChallengeManager::inFight()) {
    if (PlayerTrasform) {
      PlayerTrasform->localPosition = FightPos;
      PlayerTrasform->localScale = FightScale;
    }
    if (PlayerAnim) PlayerAnim->setBool("IsFight", true);
  } else {
    if (PlayerTrasform) {
      PlayerTrasform->localPosition =
          ChallengeManager::instance->isDumbbellChallenge && hasDumbbellChallengePos ? DumbbellChallengePos : TrainingPos;
      PlayerTrasform->localScale = TrainingScale;
    }
    if (PlayerAnim) {
      PlayerAnim->setBool("IsFight", false);
      PlayerAnim->setTrigger("IsFightEnd");
    }
  }
}

void PlayerController::Exhaust() {
  if (DataCtrl::dataCtrl) DataCtrl::dataCtrl->playerCurrentHp = 0;
  // Nothing in this class lowers the flag again after start(); while it is up,
  // UpdateTraingArmPos() keeps wiping the gauge and its target.
  isExhausted = true;
  if (PlayerAnim) PlayerAnim->setTrigger("IsExhausted");
  if (ClickScreen::instance) ClickScreen::instance->InvokeIsExhaustedFalse();
}

void PlayerController::UpdateTraingArmPos() {
  const float dt = deltaTime();
  if (isTrainingReset) {
    const int lv = DataCtrl::dataCtrl ? static_cast<int>(DataCtrl::dataCtrl->playerLv) : 1;
    // Level 20 in fever gives 1 + 1 + 2 = 4, so the arm drops 32 units a second and the travel of
    // 8 takes a quarter of a second.
    trainingResetSpeed = 1 + static_cast<float>(lv) * 0.05f + (feverOn() ? 2.0f : 0.0f);
    if (TraingArmIK) {
      float y = TraingArmIK->localPosition.y - 8 * dt * trainingResetSpeed;
      if (y <= trainingStartPosY) {
        y = trainingStartPosY;
        isTrainingReset = false;
      }
      TraingArmIK->localPosition.y = y;
    } else {
      isTrainingReset = false;
    }
    return;
  }

  if (currentTrainingGage < trainingDestiGage) {
    currentTrainingGage = std::min(
        currentTrainingGage + powerSum() * criticalPow() * static_cast<double>(dumbbellLiftUpSpeed) * static_cast<double>(dt),
        trainingDestiGage);
    if (!feverOn() && !isExhausted && DataCtrl::dataCtrl) {
      DataCtrl& d = *DataCtrl::dataCtrl;
      // HP is spent on climbing time, not on taps: a gauge of 100 with a buff of 1 costs 30 HP a
      // second, or 0.6 for a frame of 0.02 s.
      const double drain = maxTrainingGage * static_cast<double>(0.3f) * static_cast<double>(relicBuff(6)) *
                           static_cast<double>(dt);
      double hp = d.playerCurrentHp;
      const bool enough = hp > drain;
      if (enough) {
        hp -= drain;
        d.playerCurrentHp = hp;
      }
      if (!enough || hp <= 0) {
        Exhaust();
        isTrainingReset = true;
      }
    }
  }

  // Maps the gauge onto the travel: empty is -6, half is -2, full is 2. The size is 0 until a
  // dumbbell has been applied, and the check keeps that from being divided by, or from counting as
  // a full lift below.
  if (TraingArmIK && maxTrainingGage > 0) {
    TraingArmIK->localPosition.y =
        static_cast<float>(trainingStartPosY + trainingTotalLength * (currentTrainingGage / maxTrainingGage));
  }

  if (maxTrainingGage > 0 && currentTrainingGage >= maxTrainingGage) {
    stats::count(&DataCtrl::statLifts);
    // Gold mode is tested first, so such a lift pays no experience and does not add to a dumbbell
    // challenge's count.
    if (GoldModeManager::instance && GoldModeManager::instance->isGoldMode) {
      for (int i = 0; i < 10; ++i) GoldRewardSpawn();
    } else if (!ChallengeManager::instance->isDumbbellChallenge) {
      ExpRewardSpawn();
      GoldRewardSpawn();
    } else if (!ChallengeManager::instance->isDumbbellChallengeFinish) {
      const int count = ChallengeManager::instance->currentDumbbellCount + 1;
      ChallengeManager::instance->currentDumbbellCount = count;
      if (AudioManager* audio = AudioManager::instance) audio->PlayMessageEfx(audio->LevelUp);
      // Equality runs the check on the lift that reaches the maximum and not again on a later one.
      if (count == ChallengeManager::instance->maxDumbbellCount) ChallengeManager::instance->DumbbellChallengeResultCheck();
    }
    // The target is cleared with the gauge, or the arm would start climbing again as soon as it is
    // down.
    isTrainingReset = true;
    currentTrainingGage = 0;
    trainingDestiGage = 0;
  }

  // An exhausted player loses the lift in progress.
  if (isExhausted) {
    isTrainingReset = true;
    currentTrainingGage = 0;
    trainingDestiGage = 0;
  }
}

void PlayerController::UpdateSpawnRewardHandPos() {
  if (ChallengeManager::inAnyChallenge() || !SpawnPos || !SpawnRewardHandPos) return;
  // This runs after UpdateTraingArmPos(), so a pickup paid in this frame appears where the hand
  // was in the frame before.
  SpawnPos->setWorldPosition(SpawnRewardHandPos->worldPosition());
}

void PlayerController::spawn_(const Template& tmpl) {
  if (!tmpl) return;
  engine::GameObject& made = game().instantiate(tmpl);
  if (ParentsPos) made.setParent(ParentsPos);
  if (SpawnPos) made.setWorldPosition(SpawnPos->worldPosition());
}

void PlayerController::GoldRewardSpawn() { spawn_(Gold); }
void PlayerController::ExpRewardSpawn() { spawn_(Exp); }
void PlayerController::GetTrainingReward() {
  ExpRewardSpawn();
  GoldRewardSpawn();
}

// ---- fights -----------------------------------------------------------------------

void PlayerController::UpdateFightArmPos() {
  const double M = ChallengeManager::instance->maxFightGage;
  double gage = ChallengeManager::instance->fightGage;
  // Per frame, not per second: 0.1 is the single-precision constant.
  const double k = static_cast<double>(0.1f);
  // The player's power pushes up and the opponent's pulls down, each stopping at the target: from
  // 40 towards 45 with a power of 30 and a critical factor of 1, the gauge goes to 43 and then 45,
  // not 46.
  if (gage < fightDestiGage) gage = std::min(gage + powerSum() * criticalPow() * k, fightDestiGage);
  else if (gage > fightDestiGage) gage = std::max(gage - ChallengeManager::instance->opponentPowerSum * k, fightDestiGage);
  ChallengeManager::instance->fightGage = gage;
  const float ratio = M > 0 ? static_cast<float>(gage / M) : 0.0f;
  if (PlayerAnim) PlayerAnim->setFloat("FightGage", ratio);
  if (OpponentAnim) OpponentAnim->setFloat("FightGage", ratio);
  // Each half is measured from its own end: -0.2 at an empty gauge, -0.1 at a full one. For the
  // halves to meet at 0.62 with M = 100, loseGageValue has to be 0.82 / 50 = 0.0164 and
  // winGageValue 0.72 / 50 = 0.0144.
  if (gage <= M * 0.5) {
    if (ArmsObj) ArmsObj->localPosition = {0, static_cast<float>(-0.2 + gage * loseGageValue)};
    if (OpponentArmIK) OpponentArmIK->localPosition.y = opponentArmStartPosY;
  } else {
    if (ArmsObj) ArmsObj->localPosition = {0, static_cast<float>(-0.1 + (M - gage) * winGageValue)};
    if (OpponentArmIK) OpponentArmIK->localPosition.y = static_cast<float>(-0.16 + (M - gage) * opponentArmGageValue);
  }
  ChallengeManager::instance->WinLoseCheck();
}

void PlayerController::UpdateFightArmLength() {
  const double M = ChallengeManager::instance->maxFightGage;
  const double gage = ChallengeManager::instance->fightGage;
  // Distance to the nearer end, so the arms are shortest, 0.6, at either end and longest at the
  // middle when armScaleValue is positive. With M = 100, gauges of 20 and 80 both give 20.
  const double g = gage <= M * 0.5 ? gage : M - gage;
  const float sx = static_cast<float>(0.6 + g * armScaleValue);
  if (PlayerArm) PlayerArm->localScale = {sx, 1};
  if (OppoenentArm) OppoenentArm->localScale = {sx, 1};
}

void PlayerController::UpdateFightHandSprite() {
  const double M = ChallengeManager::instance->maxFightGage;
  const double g = ChallengeManager::instance->fightGage;
  int i;
  // Picture 0 belongs to the result animations, 1 to an empty gauge, 9 to a full one, and 2 to 8
  // to the bands between. With M = 200, a gauge of 100 is above 90 and within 110, which gives 5.
  if (winAnim() || loseAnim()) i = 0;
  else if (g <= 0) i = 1;
  else if (g <= M * static_cast<double>(0.15f)) i = 2;
  else if (g <= M * static_cast<double>(0.3f)) i = 3;
  else if (g <= M * static_cast<double>(0.45f)) i = 4;
  else if (g <= M * static_cast<double>(0.55f)) i = 5;
  else if (g < M * static_cast<double>(0.7f)) i = 6;
  else if (g < M * static_cast<double>(0.85f)) i = 7;
  else if (g < M) i = 8;
  else i = 9;
  if (Hand && i < static_cast<int>(HandSprite.size())) Hand->sprite = HandSprite[i];
  if (HandColor && i < static_cast<int>(HandColorSprite.size())) HandColor->sprite = HandColorSprite[i];

  if (!PlayerLeftHand) return;
  if (!ChallengeManager::inFight()) {
    if (ChallengeManager::instance->isDumbbellWin || ChallengeManager::instance->isDumbbellLose) PlayerLeftHand->frame = 1;
    else if (feverOn()) PlayerLeftHand->frame = 2;
    else PlayerLeftHand->frame = 0;
  } else {
    // The condition covers both tests: frame 0 needs the win animation and winNum 2 together, and
    // the rest of a fight uses 1.
    PlayerLeftHand->frame = winAnim() && ChallengeManager::instance->winNum == 2 ? 0 : 1;
  }
}

void PlayerController::UpdatePlayerHead() {
  if (!PlayerHead) return;
  int& face = PlayerHead->frame;
  const bool fight = ChallengeManager::inFight();
  // The first match wins, so the order is the priority: result animation, exhaustion, dumbbell
  // challenge result, fever, critical hit, then HP or the fight gauge. A winNum other than 1 or 2
  // leaves the face unchanged.
  if (winAnim()) {
    if (ChallengeManager::instance->winNum == 1) face = 3;
    else if (ChallengeManager::instance->winNum == 2) face = 4;
    return;
  }
  if (loseAnim()) {
    if (ChallengeManager::instance->loseNum == 1) face = 5;
    else if (ChallengeManager::instance->loseNum == 2) face = 6;
    return;
  }
  if (isExhausted) { face = fight ? 12 : 11; return; }
  if (ChallengeManager::instance->isDumbbellWin) { face = 4; return; }
  if (ChallengeManager::instance->isDumbbellLose) { face = 6; return; }
  if (feverOn()) { face = 1; return; }
  if (ClickScreen::instance && ClickScreen::instance->critialHeadPow > 0) {
    const int chance = DataCtrl::dataCtrl ? static_cast<int>(DataCtrl::dataCtrl->playerCriticalProbability) : 0;
    face = chance < 1000 ? 2 : 13;
    return;
  }
  if (!fight) {
    const double H = DataCtrl::dataCtrl ? static_cast<double>(DataCtrl::dataCtrl->playerCurrentHp) : 0;
    const double X = PlayerManager::instance ? PlayerManager::instance->playerMaxHpSum : 0;
    if (H < X * static_cast<double>(0.2f)) face = 10;
    else if (H < X * static_cast<double>(0.4f)) face = 9;
    else if (H < X * static_cast<double>(0.7f)) face = 7;
    else face = 0;
    return;
  }
  const double M = ChallengeManager::instance->maxFightGage;
  const double G = ChallengeManager::instance->fightGage;
  if (ChallengeManager::instance->isChallengeFinish && ChallengeManager::instance->isBjChallengeFinish && G > 0 && G < M) { face = 0; return; }
  const double r = M > 0 ? G / M : 0;
  face = r > 0.8 ? 8 : r > 0.45 ? 7 : r > 0.2 ? 9 : 10;
}

void PlayerController::UpdateOpponentHead() {
  spritePow = ChallengeManager::instance->isBjChallenge ? 60 : 0;
  if (!OpponentHead) return;
  // Six frames per opponent, with the BJ roster starting after 60 stage opponents: stage opponent
  // 2 starts at frame 12, BJ opponent 2 at 62 * 6 = 372.
  const int base = (spritePow + ChallengeManager::instance->currentOpponent) * 6;
  const double M = ChallengeManager::instance->maxFightGage;
  const double G = ChallengeManager::instance->fightGage;
  if (winAnim()) OpponentHead->frame = base + 5;
  else if (loseAnim()) OpponentHead->frame = base + 4;
  else if ((ChallengeManager::instance->isChallengeFinish || ChallengeManager::instance->isBjChallengeFinish) && G > 0 && G < M) OpponentHead->frame = base;
  else if (ChallengeManager::instance->opponentCriticalHeadPow > 0) OpponentHead->frame = base + 1;
  else OpponentHead->frame = M > 0 && G / M > 0.8 ? base + 3 : base + 2;
}

void PlayerController::ArmShivering() { startRoutine(ArmShiveringRoutine(), "ArmShivering"); }

engine::Routine PlayerController::ArmShiveringRoutine() {
  for (;;) {
    co_await engine::waitSeconds(0.02f);
    if (!ChallengeManager::inFight()) co_return;
    if (ChallengeManager::instance->isChallengeFinish && ChallengeManager::instance->isBjChallengeFinish) continue;
    // The nudge is added to the height that UpdateFightArmPos() sets afresh each frame of a fight,
    // so the steps up and down do not build up into a drift.
    if (ArmsObj) ArmsObj->localPosition.y += isShivering ? 0.01f : -0.01f;
    isShivering = !isShivering;
  }
}

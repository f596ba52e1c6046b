// The best-of-three arm-wrestling match the stage and BJ challenges share: the
// start from a panel slot, the gauge, the opponent's pushes, the evaluation of
// every fight and of the match, and the timing of panels and animations.
#include <cmath>

#include "challenges/bj_challenge_manager.h"
#include "challenges/challenge_manager.h"
#include "challenges/challenge_steps.h"
#include "challenges/opponent_data.h"
#include "core/data_ctrl.h"
#include "core/stat_count.h"
#include "core/player_manager.h"
#include "engine/random.h"
#include "localization/language_manager.h"
#include "presentation/audio_manager.h"
#include "presentation/bg_manager.h"
#include "presentation/camera_manager.h"
#include "presentation/camera_shake.h"
#include "presentation/ui_manager.h"
#include "training/player_anim_controller.h"
#include "training/player_controller.h"

namespace {

using namespace challenge_steps;

// Sets one trigger on each side so that the two arms play matching halves of the same moment.
// Without a PlayerController neither side moves.
void triggers(const char* player, const char* opponent) {
  PlayerController* pc = PlayerController::instance;
  if (!pc) return;
  if (pc->PlayerAnim) pc->PlayerAnim->setTrigger(player);
  if (pc->OpponentAnim) pc->OpponentAnim->setTrigger(opponent);
}

}  // namespace

// Starts a match from a panel row. The order matters: the challenge flags choose which table
// FightSetting reads, FightSetting sizes the gauge, and the arm scales and ResetChallenge then use
// that size.
void ChallengeManager::ChallengeStartBtn(int num) {
  BJChallengeManager* bj = BJChallengeManager::instance;
  // A BJ with all grades won cannot be fought again; the press only makes a sound and changes no
  // state.
  if (isBjPanelOn && bj && num >= 0 && num < static_cast<int>(bj->bjLv.size()) && bj->bjLv[num] >= bj->gradeCount) {
    playMessage(&AudioManager::BtnNo01Efx);
    return;
  }
  prepare_();
  if (isBjPanelOn) {
    // The finish flag goes up together with the challenge flag, so no push lands before the ready
    // panel closes.
    isBjChallenge = isBjChallengeFinish = true;
  } else {
    isChallenge = isChallengeFinish = true;
    // Turns the row into an index over the whole roster: stage 2, row 3 is opponent 23. On the BJ
    // panel the row already is the index.
    num = currentChallengeStage * 10 + num;
  }
  FightSetting(num);

  // Per-unit scales of the arm drawing for this gauge size.
  if (PlayerController* pc = PlayerController::instance; pc && maxFightGage > 0) {
    // The gauge starts in the middle, so each side has only half of it to cover its full length,
    // hence the factor 2. With a length of 3 and a gauge of 200, one unit moves the arm 0.03 and
    // 100 units move it all 3.
    pc->winGageValue = 2 * pc->totalWinLength / maxFightGage;
    pc->loseGageValue = 2 * pc->totalLoseLength / maxFightGage;
    pc->armScaleValue = 2 * (pc->startArmScale - pc->endArmScale) / maxFightGage;
    pc->opponentArmGageValue = 2 * pc->totalOpponentArmLength / maxFightGage;
  }
  winNum = loseNum = 0;
  currentFight = 1;
  playerWin = 0;
  isGiveUp = isResultOn = false;

  if (CameraManager::instance) CameraManager::instance->CameraSizeSetting();
  if (BgManager::instance) BgManager::instance->BgUpdate();
  if (PlayerController::instance) PlayerController::instance->PlayerPosScaleSetting();
  ObjSetting();
  ResetChallenge();
  ChallengeReadyResultPanel();
  // Needs the challenge flags set above, since the routine ends itself as soon as it finds neither
  // kind running.
  startRoutine(OpponentAttack(), "OpponentAttack");
  if (PlayerController::instance) PlayerController::instance->ArmShivering();
  if (PlayerManager::instance) PlayerManager::instance->AbilitySumUpdate();
}

// Copies the opponent's numbers into the manager, so the match keeps the values it started with,
// then sizes the gauge from both sides' power.
void ChallengeManager::FightSetting(int num) {
  isLatestOpponent = false;
  currentOpponent = num;
  if (isChallenge) {
    const OpponentData& od = *OpponentData::instance;
    // challengeLv counts from 1, so at level 5 the newest opponent is index 4. The answer is kept
    // for ChallengeResultBtn, because paying the reward may raise the level.
    isLatestOpponent = DataCtrl::dataCtrl->challengeLv - 1 == num;
    opponentPower = od.opponentPower[num];
    opponentCriticalPower = static_cast<double>(od.opponentCriticalPower[num]);
    opponentCriticalProbability = static_cast<double>(od.opponentCriticalProbability[num]);
    challengeGoldReward = od.oppoenentGoldReward[num];
    challengeExpReward = od.opponentExpReward[num];
  } else if (isBjChallenge && BJChallengeManager::instance) {
    const BJChallengeManager& bj = *BJChallengeManager::instance;
    const int grade = bj.bjLv[num];
    // Every grade is ten times stronger than the one before (the power of ten in single precision).
    opponentPower = bj.bjPower[num] * static_cast<double>(std::pow(10.0f, static_cast<float>(grade)));
    opponentCriticalPower = static_cast<double>(bj.bjCriticalPower);
    opponentCriticalProbability = static_cast<double>(bj.bjCriticalProbability);
    // Fixed at the grade being fought: grade 2 gives 300 gems. A grade beyond the table gives
    // none.
    bjChallengeGemReward = grade < static_cast<int>(bj.bjGemReward.size()) ? bj.bjGemReward[grade] : 0;
  }
  if (PlayerManager::instance) PlayerManager::instance->OpponentSpriteUpdate();

  // 100 times the weaker side's power, stretched by the relative gap between the two.
  const double a = opponentPower;
  const double p = PlayerManager::instance ? PlayerManager::instance->playerPowerSum : 0;
  const double n = MinimumFightClickNum;
  // With powers 20 and 10 and n = 100 the gauge is 10 * 100 * (1 + 10 / 20) = 1500, whichever side
  // is stronger; two equal sides of 10 get 1000. The stretch stays below double however wide the
  // gap is.
  maxFightGage = p >= a ? a * n * (1 + (p - a) / p) : p * n * (1 + (a - p) / a);
  fightGage = maxFightGage * 0.5;
  if (UIManager::instance && UIManager::instance->FightGageSlider)
    UIManager::instance->FightGageSlider->maxValue = static_cast<float>(maxFightGage);
  stopMusic();
  if (audio()) audio()->PlayMusic(audio()->FightChallengeBGM);
}

// Pushes the gauge towards the opponent about ten times a second for the whole match. Between
// fights it keeps looping without pushing, and it ends only when both challenge flags are down or
// endFight_ stops it.
engine::Routine ChallengeManager::OpponentAttack() {
  for (;;) {
    if (!isChallenge && !isBjChallenge) co_return;
    // The starts and results raise both finish flags together, and closing the ready panel lowers
    // both, so a fight is live when they are not both up.
    const bool live = !(isChallengeFinish && isBjChallengeFinish);
    if (live && fightGage > 0 && fightGage < maxFightGage) {
      // update() runs this timer down, so the roll is made at most every 0.2 seconds and its
      // outcome holds for the pushes in between.
      if (criticalTime <= 0) {
        criticalTime = static_cast<double>(0.2f);
        const int r = random().range(1, 1001);
        // The chance is in thousandths: 150 means about 15 criticals in 100 rolls.
        if (r <= opponentCriticalProbability) {
          criticalPow = opponentCriticalPower;
          opponentCriticalHeadPow = 0.5f;
        } else {
          criticalPow = 1;
        }
      }
      float f = random().range(1.0f, 1.5f);
      PlayerController* pc = PlayerController::instance;
      // An exhausted player faces pushes three times as strong.
      if (pc && pc->isExhausted) f *= 3;
      opponentPowerSum = opponentPower * criticalPow * static_cast<double>(f);
      if (pc) {
        // Only the target value moves here; WinLoseCheck judges fightGage, which this routine
        // leaves alone. The target stops at 0.
        pc->fightDestiGage -= opponentPowerSum;
        if (pc->fightDestiGage <= 0) pc->fightDestiGage = 0;
      }
    }
    co_await engine::waitSeconds(0.1f);
  }
}

// Judges the fight once the gauge reaches either end or the player gives up, and returns at once
// otherwise. A give-up loses the whole match whatever the score; any other result counts one fight
// and then decides whether the match goes on.
void ChallengeManager::WinLoseCheck() {
  if (!isGiveUp && !(fightGage <= 0 || fightGage >= maxFightGage)) return;
  // A result already shows: a give-up asked for now waits for the next live fight.
  if (isResultOn) return;
  isChallengeFinish = isBjChallengeFinish = true;
  isResultOn = true;
  // A result reached while the first ready panel shows keeps its panel: the
  // pending close would otherwise hide it and set the fight live again.
  cancelInvoke("InvokeChallengeReadyPanelOff");
  show(ChallengeResultPanel, true);
  if (CameraShake::instance) CameraShake::instance->ShakeOff();

  if (isGiveUp) {
    isPlayerWin = false;
    setText(ChallengeResultText, text(250));
    matchLost_();
    return;
  }
  if (fightGage >= maxFightGage * static_cast<double>(0.999f)) {
    playerWin += 1;
    // Pins an overshoot to the end of the gauge.
    fightGage = maxFightGage;
    isPlayerWin = true;
  } else if (fightGage <= 0) {
    fightGage = 0;
    isPlayerWin = false;
  }

  if (currentFight == 1) return fightResult_(162);
  // playerWin is the score so far. After two fights, 1 means one win each and a third fight, 2
  // ends the match won, and 0 ends it lost.
  if (currentFight == 2) {
    if (playerWin == 1) return fightResult_(163);
    if (playerWin == 2) return matchWon_();
    setText(ChallengeResultText, text(252));
    return matchLost_();
  }
  // A third fight happens only at one win each, so 2 here means it was won and anything else loses
  // the match.
  if (playerWin == 2) return matchWon_();
  setText(ChallengeResultText, text(252));
  matchLost_();
}

// Ends a single fight while the match goes on: the music keeps playing and no reward buttons come
// up.
void ChallengeManager::fightResult_(int titleText) {
  setText(ChallengeResultText, text(titleText));
  if (isPlayerWin) {
    setText(ChallengeRewradInfoText, text(165));
    playMessage(&AudioManager::ChallengeSuccess);
    reschedule_("InvokeWinAni02Play", winPlayDelay, &ChallengeManager::InvokeWinAni02Play);
  } else {
    setText(ChallengeRewradInfoText, text(166));
    playMessage(&AudioManager::ChallengeFail);
    reschedule_("InvokeLoseAni02Play", losePlayDelay, &ChallengeManager::InvokeLoseAni02Play);
  }
  // Two seconds leave time for the arm animation, scheduled after 0.1 or 0.2 seconds, before the
  // next round puts the arms back.
  invoke("InvokeNextFightReady", 2.0f, [this] { InvokeNextFightReady(); });
}

void ChallengeManager::matchWon_() {
  stats::count(&DataCtrl::statFightsWon);
  setText(ChallengeResultText, text(251));
  // Writes the reward only when playerWin is 2 and isResultOn is set; WinLoseCheck has done both
  // by now. The payment itself waits for ChallengeResultBtn.
  UpdateRewardText();
  stopMusic();
  playMessage(&AudioManager::ChallengeSuccess);
  reschedule_("InvokeWinAniPlay", winPlayDelay, &ChallengeManager::InvokeWinAniPlay);
  invoke("WinBtnSetActive", 1.5f, [this] { WinBtnSetActive(); });
}

void ChallengeManager::matchLost_() {
  stats::count(&DataCtrl::statFightsLost);  // a give-up too
  setText(ChallengeRewradInfoText, text(157));
  stopMusic();
  playMessage(&AudioManager::ChallengeFail);
  reschedule_("InvokeLoseAniPlay", losePlayDelay, &ChallengeManager::InvokeLoseAniPlay);
  invoke("LoseBtnSetActive", 1.5f, [this] { LoseBtnSetActive(); });
}

// Drops a pending call of the same name first, so the animation plays once and its delay counts
// from the latest result.
void ChallengeManager::reschedule_(const std::string& name, float delay, void (ChallengeManager::*fn)()) {
  cancelInvoke(name);
  invoke(name, delay, [this, fn] { (this->*fn)(); });
}

void ChallengeManager::ChallengeReadyResultPanel() {
  isBjChallengeFinish = isChallengeFinish = true;
  show(ChallengeResultPanel, true);
  setText(ChallengeResultText, text(162));
  setText(ChallengeRewradInfoText, text(160) + "...");
  invoke("InvokeChallengeReadyPanelOff", 1.5f, [this] { InvokeChallengeReadyPanelOff(); });
}

// The moment a fight goes live, for the first round and the later ones. Lowering the finish flags
// lets OpponentAttack push, and clearing isResultOn lets WinLoseCheck judge again.
void ChallengeManager::InvokeChallengeReadyPanelOff() {
  show(ChallengeResultPanel, false);
  isChallengeFinish = isBjChallengeFinish = false;
  isResultOn = false;
  if (CameraShake::instance) CameraShake::instance->isShaking = true;
}

void ChallengeManager::InvokeNextFightReady() {
  // The gauge must be back in the middle before the fight goes live; left at its end, it would be
  // judged as another result straight away.
  ResetChallenge();
  if (currentFight <= 2) currentFight += 1;
  // currentFight has just been raised, so round 2 shows text 163 and round 3 shows text 164.
  setText(ChallengeResultText, text(161 + currentFight));
  setText(ChallengeRewradInfoText, text(160) + "...");
  invoke("InvokeChallengeReadyPanelOff", 1.5f, [this] { InvokeChallengeReadyPanelOff(); });
  triggers("FightGoOn", "FightGoOn");
}

namespace {
void resultArms(bool win) {
  PlayerAnimController* pa = PlayerAnimController::instance;
  if (!pa) return;
  pa->PlayerResultArmOn();
  if (win) pa->IsWinTrue();
  else pa->IsLoseTrue();
}
}  // namespace

void ChallengeManager::InvokeWinAni02Play() {
  triggers("IsWin02", "IsLose");
  // 1 marks a won fight and 2, in InvokeWinAniPlay, a won match; loseNum follows the same pattern.
  winNum = 1;
  resultArms(true);
}
void ChallengeManager::InvokeWinAniPlay() {
  triggers("IsWin", "IsLose");
  winNum = 2;
  resultArms(true);
}
void ChallengeManager::InvokeLoseAni02Play() {
  triggers("IsLose02", "IsWin");
  loseNum = 1;
  resultArms(false);
}
void ChallengeManager::InvokeLoseAniPlay() {
  triggers("IsLose", "IsWin");
  loseNum = 2;
  resultArms(false);
}

// Puts the gauge and its target back to the middle together, since a target left at one end would
// not match the new round. It uses maxFightGage, so at a match start it must come after
// FightSetting.
void ChallengeManager::ResetChallenge() {
  fightGage = maxFightGage * 0.5;
  if (PlayerController::instance) PlayerController::instance->fightDestiGage = fightGage;
  if (PlayerAnimController* pa = PlayerAnimController::instance) {
    pa->PlayerResultArmOff();
    pa->IsWinLoseFalse();
  }
}

// Swaps the training and fight objects by the current flags, so callers change the flags first. A
// dumbbell challenge counts as training here.
void ChallengeManager::ObjSetting() {
  const bool fight = isChallenge || isBjChallenge;
  show(TrainingObjs, !fight);
  show(FightObjs, fight);
  show(FightInfos, fight);
}

// Shows the two reward buttons and hides the plain close; LoseBtnSetActive does the reverse.
// prepare_ hid all three, so none can be pressed until this delayed call.
void ChallengeManager::WinBtnSetActive() {
  setText(RewardBtnText, text(158));
  setText(AdsRewardBtnText, text(159));
  show(RewardBtn, true);
  show(AdsRewardBtn, true);
  show(OkBtn, false);
}

void ChallengeManager::LoseBtnSetActive() {
  setText(OkBtnText, text(60));
  show(RewardBtn, false);
  show(AdsRewardBtn, false);
  show(OkBtn, true);
}

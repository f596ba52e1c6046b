/*
 * Opens, refuses, pays and closes the stage, BJ and dumbbell challenges, and paints the stage
 * panel. isChallenge, isBjChallenge and isDumbbellChallenge tell which kind runs, and the refusals
 * keep a second kind from being opened beside it. Starts go through prepare_, and closing goes
 * through ChallengeResultBtn, which pays while the flags still name the kind, cancels delayed
 * calls and then returns the scene to training. Cool-downs are stored seconds, run down by
 * routines that start() launches.
 */
#include "challenges/challenge_manager.h"

#include "challenges/bj_challenge_manager.h"
#include "challenges/challenge_steps.h"
#include "challenges/opponent_data.h"
#include "core/data_ctrl.h"
#include "core/stat_count.h"
#include "core/player_manager.h"
#include "localization/language_manager.h"
#include "localization/phrases.h"
#include "presentation/audio_manager.h"
#include "presentation/bg_manager.h"
#include "presentation/camera_manager.h"
#include "presentation/message_manager.h"
#include "presentation/number_format.h"
#include "presentation/panel_on_off_manager.h"
#include "presentation/ui_manager.h"
#include "rewards/ads_buff_manager.h"
#include "rewards/implementation.h"
#include "rewards/random_reward_manager.h"
#include "training/gold_mode_manager.h"
#include "training/player_controller.h"

namespace {

using namespace challenge_steps;

void message(int n) {
  if (MessageManager::instance) MessageManager::instance->MessageOn(n);
}
// An amount as every reward label writes it: whole, then the short form with units.
std::string amountText(double value) {
  const std::string whole = presentation::formatWhole(value);
  return UIManager::instance ? UIManager::instance->ChangeNumber(whole) : whole;
}
// Without a PlayerManager the factor is 1, so amounts pass through unbuffed.
double goldBuff() { return PlayerManager::instance ? PlayerManager::instance->goldBuffSum : 1; }
double expBuff() { return PlayerManager::instance ? PlayerManager::instance->expBuffSum : 1; }

// A stored countdown runs down one second at a time while the scene lives.
engine::Routine countDown(core::StoredInt& remain) {
  for (;;) {
    co_await engine::waitSeconds(1.0f);
    // Stops at 0 while the loop goes on, so a cool-down set later is counted without starting a
    // new routine. It works on the stored value itself through the reference, which must outlive
    // the routine.
    if (remain > 0) remain -= 1;
  }
}

}  // namespace

// Brings the manager to rest. The flags are cleared before ObjSetting, which reads them to choose
// between the training and fight objects, and DataCtrl must already exist because the cool-down
// routines take references into it.
void ChallengeManager::start() {
  if (UIManager* ui = UIManager::instance) {
    BtnWhite = ui->BtnWhite;
    BtnYellow = ui->BtnYellow;
  }
  isChallenge = isChallengeFinish = isBjChallenge = isBjChallengeFinish = false;
  isDumbbellChallenge = isDumbbellChallengeFinish = false;
  isBjPanelOn = isGiveUp = isDumbbellWin = isDumbbellLose = isLatestOpponent = false;
  show(DumbbellChallengeTimeSliderObj, false);
  dumbbellChallengeMaxTime = 30;
  if (DumbbellChallengeTimeSlider) DumbbellChallengeTimeSlider->maxValue = 30;
  maxCount = 100;
  currentChallengeStage = 0;
  // FightSetting multiplies the weaker side's power by this to size the gauge.
  MinimumFightClickNum = 100;
  winPlayDelay = 0.1f;
  losePlayDelay = 0.2f;
  ObjSetting();
  ResetChallenge();
  startRoutine(CoolTimeFun(), "CoolTimeFun");
  startRoutine(BjChallengeCoolTimeFun(), "BjChallengeCoolTimeFun");
  startRoutine(DumbbellChallengeCoolTimeFun(), "DumbbellChallengeCoolTimeFun");
}

engine::Routine ChallengeManager::CoolTimeFun() { return countDown(DataCtrl::dataCtrl->challengeCoolTimeRemain); }
engine::Routine ChallengeManager::BjChallengeCoolTimeFun() {
  return countDown(DataCtrl::dataCtrl->bjChallengeCoolTimeRemain);
}
engine::Routine ChallengeManager::DumbbellChallengeCoolTimeFun() {
  return countDown(DataCtrl::dataCtrl->dumbbellchallengeCoolTimeRemain);
}

void ChallengeManager::update() {
  const float dt = deltaTime();
  // This timer spaces out the critical rolls in OpponentAttack; it may end slightly below zero,
  // which that routine accepts.
  if (criticalTime > 0) criticalTime -= dt;
  if (opponentCriticalHeadPow > 0) opponentCriticalHeadPow -= dt;
  if (isDumbbellChallenge) UpdateDumbbellChallengeTimeSlider();
  // The rows take their opponents while the panel is still closed (once every
  // manager has started), so their heads and names are ready before it opens.
  if (!rowsFilled_ && OpponentData::instance && OpponentData::instance->opponentLimit > 0) {
    rowsFilled_ = true;
    UpdateChallengePanel();
  }
}

// ---- the stage panel ---------------------------------------------------------------

bool ChallengeManager::refused_(int coolDown, bool otherRunning) {
  // Returns true when the caller must stop. The cool-down is reported first, then gold mode, then
  // another running challenge, so the player gets one answer at a time. Callers leave their own
  // kind out of otherRunning, so that a press during their own challenge can mean giving up.
  if (coolDown > 0) {
    message(3);
    return true;
  }
  if (GoldModeManager::instance && GoldModeManager::instance->isGoldMode) {
    message(32);
    return true;
  }
  if (otherRunning) playMessage(&AudioManager::BtnNo01Efx);
  return otherRunning;
}

void ChallengeManager::OpenChallengePanel() {
  if (refused_(DataCtrl::dataCtrl->challengeCoolTimeRemain, isBjChallenge || isDumbbellChallenge)) return;
  // While a stage match runs, the button gives up instead of opening the panel.
  if (isChallenge) {
    isGiveUp = true;
    WinLoseCheck();
    return;
  }
  isBjPanelOn = false;
  if (PanelOnOffManager::instance) PanelOnOffManager::instance->PanelOnOff(PanelOnOffManager::kChallenge);
}

void ChallengeManager::ChangeStage(int num) {
  const OpponentData* od = OpponentData::instance;
  // Stages count from 0 and hold ten opponents each, so with 30 available opponents stages 0 to 2
  // can be chosen. Anything else shows a message and keeps the current stage.
  if (!od || num < 0 || num >= od->availableOpponentLimit / 10 || num >= od->opponentLimit / 10) return message(31);
  currentChallengeStage = num;
  UpdateChallengePanel();
  if (audio()) audio()->PanelEfx(audio()->PanelOnEfx);
}

// Redraws the ten-per-stage rows and the stage tabs from the current level and buffs. Each widget
// list is checked on its own, so a row lacking some of its parts still gets the others.
void ChallengeManager::UpdateChallengePanel() {
  const OpponentData* od = OpponentData::instance;
  if (!od || !DataCtrl::dataCtrl) return;
  const int s = currentChallengeStage;
  const int L = DataCtrl::dataCtrl->challengeLv;
  for (size_t i = 0; i < OpponentImage.size(); ++i) {
    const int k = s * 10 + static_cast<int>(i);
    if (k >= od->opponentLimit) break;
    if (i < BgImage.size() && BgImage[i] && s < static_cast<int>(od->ChallengeStageColor.size()))
      BgImage[i]->color = od->ChallengeStageColor[s];
    if (OpponentImage[i] && k < static_cast<int>(OpponentSprite.size())) OpponentImage[i]->sprite = OpponentSprite[k];
    if (i < OpponentNameText.size() && OpponentNameText[i]) OpponentNameText[i]->text = od->opponentName[k];
    if (i < GoldRewardText.size() && GoldRewardText[i])
      GoldRewardText[i]->text = amountText(od->oppoenentGoldReward[k] * goldBuff());
    if (i < ExpRewardText.size() && ExpRewardText[i])
      ExpRewardText[i]->text = amountText(od->opponentExpReward[k] * expBuff());
    if (i < BtnText.size() && BtnText[i]) BtnText[i]->text = text(161);
    // The level counts from 1: at level 12 opponents 0 to 11 are open, which on stage 1 means the
    // first two rows.
    if (i < LockFrame.size()) show(LockFrame[i], !(L - 1 >= k));
  }
  for (size_t t = 0; t < TapBtnText.size() && t < od->name.size(); ++t)
    if (TapBtnText[t]) TapBtnText[t]->text = od->name[t];
  for (size_t t = 0; t < TapBtnObj.size(); ++t) {
    // A tab appears once its stage is reached: level 11 gives (11 - 1) / 10 = 1, so tabs 0 and 1
    // show.
    show(TapBtnObj[t], (L - 1) / 10 >= static_cast<int>(t));
    // Up to level 10 there is only one tab, so none is highlighted.
    if (t < TapBtnImage.size() && TapBtnImage[t])
      TapBtnImage[t]->sprite = L > 10 && static_cast<int>(t) == s ? BtnYellow : BtnWhite;
  }
}

// ---- closing a challenge -----------------------------------------------------------

void ChallengeManager::payGoldExp_(double gold, double exp) {
  // Takes amounts that already include the buffs and the multiplier, so nothing is multiplied
  // again here.
  DataCtrl::dataCtrl->gold += gold;
  stats::earn(&DataCtrl::statGoldEarned, gold);
  if (PlayerManager::instance) {
    PlayerManager::instance->ExpGrant(exp);
    // Experience is counted only when there was a PlayerManager to receive it, while gold always
    // goes to the save.
    stats::earn(&DataCtrl::statExpEarned, exp);
  }
  if (audio()) audio()->PlayRewardEfx(audio()->PurchaseGold);
  if (UIManager* ui = UIManager::instance) {
    if (ui->GoldAddAmountText) ui->GoldAddAmountText->text = "+" + amountText(gold);
    if (ui->GoldAddAmountTextTransform) ui->GoldAddAmountTextTransform->localScale = {1.5f, 1.5f};
    if (ui->ExpAddAmountText) ui->ExpAddAmountText->text = "+" + amountText(exp);
    if (ui->ExpAddAmountTextTransfom) ui->ExpAddAmountTextTransfom->localScale = {1.5f, 1.5f};
    ui->GoldUIOff();
    ui->ExpUIOff();
  }
}

void ChallengeManager::payStageReward_(int num) {
  DataCtrl& d = *DataCtrl::dataCtrl;
  const int limit = OpponentData::instance ? OpponentData::instance->opponentLimit : 60;
  // Beating the newest opponent opens the next; after the last one the level rests at 61.
  if (d.challengeLv <= limit && d.challengeLv == currentOpponent + 1) d.challengeLv += 1;
  // The multiplier goes into the members themselves. That is harmless to the next match, because
  // FightSetting reads the base amounts afresh for each stage opponent.
  challengeGoldReward *= num;
  challengeExpReward *= num;
  payGoldExp_(challengeGoldReward * goldBuff(), challengeExpReward * expBuff());
}

void ChallengeManager::payBjReward_(int num) {
  DataCtrl& d = *DataCtrl::dataCtrl;
  BJChallengeManager* bj = BJChallengeManager::instance;
  const int i = currentOpponent;
  // Only the first win against the newest BJ opens the next one.
  if (bj && d.bjChallengeLv <= bj->bjLimit && d.bjChallengeLv == i + 1) d.bjChallengeLv += 1;
  if (bj && i >= 0 && i < static_cast<int>(bj->bjLv.size())) {
    // The grade rises with each win until it reaches gradeCount. The gem reward was fixed when the
    // match started, so raising the grade first does not change what is paid.
    if (bj->bjLv[i] < bj->gradeCount) bj->bjLv[i] += 1;
    bj->SetBjLv();
  }
  bjChallengeGemReward *= num;
  d.gem += bjChallengeGemReward;
  if (audio()) audio()->PlayRewardEfx(audio()->PurchaseItem);
}

void ChallengeManager::payDumbbellReward_(int num) {
  DataCtrl& d = *DataCtrl::dataCtrl;
  const int k = d.currentDumbbell;
  // Without an entry for the equipped dumbbell there is no level to pay or raise.
  if (k < 0 || k >= static_cast<int>(dumbbellChallengeLv.size())) return;
  // A reference into the table, so the assignment further down changes the entry itself. The
  // payment reads the level before it moves on.
  int& level = dumbbellChallengeLv[k];
  if (level == 10) {
    dumbbellChallengeGoldReward *= num;
    dumbbellChallengeExpReward *= num;
    payGoldExp_(dumbbellChallengeGoldReward * goldBuff(), dumbbellChallengeExpReward * expBuff());
  } else {
    // Gems equal the level just beaten, times num: level 30 with num 3 pays 90.
    d.gem += num * level;
    if (audio()) audio()->PlayRewardEfx(audio()->PurchaseItem);
  }
  // Winning with the newest available dumbbell makes the next one available.
  const int limit = OpponentData::instance ? OpponentData::instance->opponentLimit : 60;
  // k counts from 0 and the stored level from 1, so a win with dumbbell 3 at level 4 opens the
  // next, and a win with an older one leaves the level as it is.
  if (d.dumbbellchallengeLv <= limit && d.dumbbellchallengeLv == k + 1) d.dumbbellchallengeLv += 1;
  // The steps are 10, 30, 50, 100 and then 101, which DumbbellChallengeBtn treats as finished.
  level = level == 10 ? 30 : level == 30 ? 50 : level == 50 ? 100 : level == 100 ? 101 : level;
  SetDumbbellChallengeLv();
}

// Returns from a match to training. The flags come down before ObjSetting, so it brings back the
// training objects.
void ChallengeManager::endFight_() {
  isLatestOpponent = false;
  winNum = loseNum = 0;
  currentFight = 1;
  playerWin = 0;
  isChallenge = isChallengeFinish = false;
  isBjChallenge = isBjChallengeFinish = false;
  if (CameraManager::instance) CameraManager::instance->CameraSizeSetting();
  if (PlayerController::instance) PlayerController::instance->PlayerPosScaleSetting();
  ObjSetting();
  ResetChallenge();
  // A routine still in its wait could otherwise wake during the next match and push alongside the
  // new one.
  stopRoutine("OpponentAttack");
  if (PlayerController::instance) PlayerController::instance->stopRoutine("ArmShivering");
}

void ChallengeManager::endDumbbellChallenge_(int num) {
  // Only a close without a reward costs the cool-down; a win leaves the dumbbell challenge open at
  // once.
  if (num == 0) DataCtrl::dataCtrl->dumbbellchallengeCoolTimeRemain = challengeCoolTimeMax;
  currentDumbbellCount = 0;
  isDumbbellChallenge = isDumbbellChallengeFinish = isDumbbellWin = isDumbbellLose = false;
  // Stops a clock still in its wait, so it cannot take time from the next challenge.
  stopRoutine("DumbbellChallengeTimeGo");
  if (PlayerController* pc = PlayerController::instance) {
    // Leftover lift progress must not carry over into training.
    pc->currentTrainingGage = pc->trainingDestiGage = 0;
    if (pc->PlayerAnim) pc->PlayerAnim->setTrigger("IsIdle");
    pc->PlayerPosScaleSetting();  // back to the gym's mat
  }
  if (CameraManager::instance) CameraManager::instance->CameraSizeSetting();
  show(DumbbellChallengeTimeSliderObj, false);
}

// Closes the running challenge: 0 closes it without a reward, any other number multiplies the
// reward. Payment comes first, because the end methods clear the flags and scores that describe
// the challenge. Once they are cleared, a second press finds nothing running and cannot pay again.
void ChallengeManager::ChallengeResultBtn(int num) {
  // Only a running challenge can be closed (the buttons and the video's grant
  // come after its result); a stray call changes nothing.
  if (!isChallenge && !isBjChallenge && !isDumbbellChallenge) return;
  if (num == 0) {
    if (audio()) audio()->PanelEfx(audio()->PanelOnEfx);
  } else if (isChallenge) {
    payStageReward_(num);
  } else if (isBjChallenge) {
    payBjReward_(num);
  } else {
    payDumbbellReward_(num);
  }

  // Nothing of the closed challenge may fire later.
  for (const char* name : {"InvokeChallengeReadyPanelOff", "InvokeNextFightReady", "InvokeWinAniPlay", "InvokeWinAni02Play",
                           "InvokeLoseAniPlay", "InvokeLoseAni02Play", "WinBtnSetActive", "LoseBtnSetActive",
                           "InvokeDumbbellChallengeReadyPanelOff"})
    cancelInvoke(name);
  DataCtrl& d = *DataCtrl::dataCtrl;
  if (isChallenge) {
    // A win against the newest opponent costs no cool-down.
    if (num == 0 || !isLatestOpponent) d.challengeCoolTimeRemain = challengeCoolTimeMax;
    endFight_();
  } else if (isBjChallenge) {
    // Any BJ win goes without a cool-down, unlike a stage win against an older opponent.
    if (num == 0) d.bjChallengeCoolTimeRemain = challengeCoolTimeMax;
    endFight_();
  } else if (isDumbbellChallenge) {
    endDumbbellChallenge_(num);
  }

  isGiveUp = isResultOn = isBjPanelOn = false;
  if (BgManager::instance) BgManager::instance->BgUpdate();
  feverStop_();
  show(ChallengeResultPanel, false);
  if (audio()) audio()->PlayMusic(audio()->MainBGM);
  if (PlayerManager::instance) PlayerManager::instance->AbilitySumUpdate();
}

void ChallengeManager::AdsRewardx3Btn() {
  // Only asks for the video; nothing is paid here and the challenge stays open.
  Implementation::RequestRewardedVideo(5);
}

// Writes the reward only for a result that was won, and otherwise leaves the text alone. The
// amounts use the buffs of the moment, so calling it again after a buff changes refreshes them.
void ChallengeManager::UpdateRewardText() {
  if (!ChallengeRewradInfoText) return;
  if (isChallenge && playerWin == 2 && isResultOn) {
    ChallengeRewradInfoText->text = phrases::labelValue(19, amountText(challengeExpReward * expBuff())) + "\n" +
                                    phrases::labelValue(18, amountText(challengeGoldReward * goldBuff()));
  } else if (isBjChallenge && playerWin == 2 && isResultOn) {
    ChallengeRewradInfoText->text = phrases::labelValue(66, phrases::countLabel(bjChallengeGemReward, 27));
  } else if (isDumbbellChallenge && isResultOn && maxDumbbellCount == 10) {
    ChallengeRewradInfoText->text = phrases::labelValue(19, amountText(dumbbellChallengeExpReward * expBuff())) + "\n" +
                                    phrases::labelValue(18, amountText(dumbbellChallengeGoldReward * goldBuff()));
  }
}

void ChallengeManager::OpenBjChallengePanel() {
  DataCtrl& d = *DataCtrl::dataCtrl;
  // The BJ panel needs level 11, which means the first ten opponents are beaten. This is tested
  // before the cool-down, so a new player learns the real condition.
  if (d.challengeLv <= 10) return message(37);
  if (refused_(d.bjChallengeCoolTimeRemain, isChallenge || isDumbbellChallenge)) return;
  if (isBjChallenge) {
    isBjPanelOn = false;
    isGiveUp = true;
    WinLoseCheck();
    return;
  }
  if (PanelOnOffManager::instance) PanelOnOffManager::instance->PanelOnOff(PanelOnOffManager::kBjChallenge);
  // Tells ChallengeStartBtn that the row pressed is a BJ and not a stage opponent.
  isBjPanelOn = true;
}

// ---- the steps every start shares --------------------------------------------------

void ChallengeManager::feverStop_() {
  UIManager* ui = UIManager::instance;
  // prepare_ and ChallengeResultBtn call this whether or not a fever runs; leaving here keeps the
  // end animation from being triggered for nothing.
  if (!ui || !ui->isFever) return;
  ui->isFever = false;
  if (PlayerController::instance && PlayerController::instance->PlayerAnim)
    PlayerController::instance->PlayerAnim->setTrigger("IsFeverEnd");
  if (PlayerManager::instance) PlayerManager::instance->AbilitySumUpdate();
  if (ui->FeverSliderFill) ui->FeverSliderFill->color = UIManager::kFeverRestColor;
}

// Clears the scene before either kind of start sets its flags: panels closed, random reward
// hidden, automatic touch off and fever ended. The result buttons stay hidden until the delayed
// calls after a result show them.
void ChallengeManager::prepare_() {
  if (PanelOnOffManager::instance) PanelOnOffManager::instance->AllPanelOff();
  if (RandomRewardManager* rr = RandomRewardManager::instance; rr && rr->RandomRewardObj) rr->RandomRewardObj->setActive(false);
  show(RewardBtn, false);
  show(AdsRewardBtn, false);
  show(OkBtn, false);
  DataCtrl& d = *DataCtrl::dataCtrl;
  const bool package = d.packageItemLv != 0;
  // Auto touch goes off; without the package its button greys.
  if (AdsBuffManager* ads = AdsBuffManager::instance) {
    ads->isAuto = false;
    if (!package && ads->AutoBtnImage) ads->AutoBtnImage->color = UIManager::kCoolDownGrey;
  }
  if (package) d.adsAutoTouchRemainTime = 0;
  if (PlayerController::instance) PlayerController::instance->isTrainingReset = false;
  feverStop_();
}

void ChallengeManager::GetDumbbellChallengeLv() {
  DataCtrl& d = *DataCtrl::dataCtrl;
  // The keys stop at "dumbbellChallengeLv60": entries past 60 have none.
  const int n = static_cast<int>(dumbbellChallengeLv.size()) < 60 ? static_cast<int>(dumbbellChallengeLv.size()) : 60;
  for (int i = 0; i < n; ++i) dumbbellChallengeLv[i] = d.dumbbellChallengeLvAt(i);
}

// Stores the levels under the same limit of 60 as the loading, then reads them back so that the
// table matches what the save holds.
void ChallengeManager::SetDumbbellChallengeLv() {
  DataCtrl& d = *DataCtrl::dataCtrl;
  const int n = static_cast<int>(dumbbellChallengeLv.size()) < 60 ? static_cast<int>(dumbbellChallengeLv.size()) : 60;
  for (int i = 0; i < n; ++i) d.dumbbellChallengeLvAt(i) = dumbbellChallengeLv[i];
  GetDumbbellChallengeLv();
}

// The dumbbell challenge: lift the equipped dumbbell as many times as its
// challenge level asks (10, 30, 50, 100) before the time runs out. Lifts are
// the training's own (a full training gauge, counted by PlayerController).
#include <cstdio>

#include "challenges/challenge_manager.h"
#include "challenges/challenge_steps.h"
#include "core/data_ctrl.h"
#include "core/stat_count.h"
#include "core/player_manager.h"
#include "dumbbells/dumbbell_manager.h"
#include "localization/language_manager.h"
#include "localization/phrases.h"
#include "presentation/audio_manager.h"
#include "presentation/bg_manager.h"
#include "presentation/camera_manager.h"
#include "presentation/message_manager.h"
#include "training/gold_mode_manager.h"
#include "training/player_controller.h"

namespace {

using namespace challenge_steps;

// Leaves the picture alone when the background, its image or the wanted sprite is missing, so the
// challenge runs without them.
void refereeShows(int picture) {
  BgManager* bg = BgManager::instance;
  if (bg && bg->Refry && picture < static_cast<int>(bg->RefrySprite.size())) bg->Refry->sprite = bg->RefrySprite[picture];
}
// The number of lifts the equipped dumbbell now asks for, or 0 when it has no entry in the table.
int currentLevel(const ChallengeManager& cm) {
  const int d = DataCtrl::dataCtrl->currentDumbbell;
  return d >= 0 && d < static_cast<int>(cm.dumbbellChallengeLv.size()) ? cm.dumbbellChallengeLv[d] : 0;
}

}  // namespace

// The same button starts the challenge and gives it up. The dumbbell challenge is left out of the
// "other running" test passed to refused_, so a second press gets through to the give-up below.
void ChallengeManager::DumbbellChallengeBtn() {
  if (refused_(DataCtrl::dataCtrl->dumbbellchallengeCoolTimeRemain, isChallenge || isBjChallenge)) return;
  if (isDumbbellChallenge) {
    isGiveUp = true;
    DumbbellChallengeResultCheck();
    return;
  }
  isBjPanelOn = false;
  const int level = currentLevel(*this);
  // payDumbbellReward_ sets the level to 101 after the 100-lift win. That is above maxCount, so a
  // finished dumbbell gets a message and no start.
  if (level > maxCount) {
    if (MessageManager::instance) MessageManager::instance->MessageOn(34);
    return;
  }
  switch (level) {
    case 10: dumbbellChallengeMaxTime = 30; break;
    case 30: dumbbellChallengeMaxTime = 35; break;
    case 50: dumbbellChallengeMaxTime = 40; break;
    case 100: dumbbellChallengeMaxTime = 50; break;
    default: break;  // keeps the previous limit
  }
  if (DumbbellChallengeTimeSlider) DumbbellChallengeTimeSlider->maxValue = static_cast<float>(dumbbellChallengeMaxTime);
  DumbbellChallengeStart();
}

void ChallengeManager::DumbbellChallengeStart() {
  prepare_();
  isResultOn = false;
  // The challenge begins already marked finished. That holds the clock back during the ready
  // panel; InvokeDumbbellChallengeReadyPanelOff clears the mark and starts the clock.
  isDumbbellChallenge = isDumbbellChallengeFinish = true;
  isGiveUp = isDumbbellWin = isDumbbellLose = false;
  dumbbellChallengeRemainTime = static_cast<float>(dumbbellChallengeMaxTime);
  const int d = DataCtrl::dataCtrl->currentDumbbell;
  if (const DumbbellManager* dm = DumbbellManager::instance; dm && d >= 0 && d < static_cast<int>(dm->dumbbellGoldReward.size())) {
    // The base reward is twenty times the dumbbell's own entry, so an entry of 5 gives 100. Buffs
    // and the result button's multiplier come in only at payment.
    dumbbellChallengeGoldReward = dm->dumbbellGoldReward[d] * 20;
    dumbbellChallengeExpReward = dm->dumbbellExpReward[d] * 20;
  }
  PlayerController* pc = PlayerController::instance;
  // A partly filled gauge from training must not count towards the first lift.
  if (pc) pc->currentTrainingGage = pc->trainingDestiGage = 0;
  const int level = currentLevel(*this);
  maxDumbbellCount = level;
  currentDumbbellCount = 0;
  if (CameraManager::instance) CameraManager::instance->CameraSizeSetting();
  if (BgManager::instance) BgManager::instance->BgUpdate();
  if (pc) pc->PlayerPosScaleSetting();  // onto the lifting platform

  show(ChallengeResultPanel, true);
  setText(ChallengeResultText, phrases::dumbbellReadyTitle(level));
  setText(ChallengeRewradInfoText, text(160) + "...");
  stopMusic();
  if (audio()) audio()->PlayMusic(audio()->DumbbellChallengeBGM);
  // Scheduled by name so that a give-up during these 1.5 seconds can cancel it.
  invoke("InvokeDumbbellChallengeReadyPanelOff", 1.5f, [this] { InvokeDumbbellChallengeReadyPanelOff(); });
  if (PlayerManager* pm = PlayerManager::instance) pm->AbilitySumUpdate();
}

void ChallengeManager::InvokeDumbbellChallengeReadyPanelOff() {
  show(ChallengeResultPanel, false);
  isResultOn = false;
  isDumbbellChallengeFinish = false;
  show(DumbbellChallengeTimeSliderObj, true);
  refereeShows(1);
  // The name lets endDumbbellChallenge_ stop the clock when the challenge closes.
  startRoutine(DumbbellChallengeTimeGo(), "DumbbellChallengeTimeGo");
}

// Counts the time down in steps of a tenth of a second, so a limit of 30 takes about 300 steps.
// The finish mark is read after each wait, so a result reached meanwhile ends the clock without
// another step.
engine::Routine ChallengeManager::DumbbellChallengeTimeGo() {
  for (;;) {
    co_await engine::waitSeconds(0.1f);
    if (isDumbbellChallengeFinish) co_return;
    if (dumbbellChallengeRemainTime > 0) {
      dumbbellChallengeRemainTime -= 0.1f;  // single precision, as the bar shows it
      if (dumbbellChallengeRemainTime <= 0) {
        isDumbbellChallengeFinish = true;
        // The last subtraction can land just below zero; the bar and its text should show 0.
        dumbbellChallengeRemainTime = 0;
        DumbbellChallengeResultCheck();
        co_return;
      }
    }
  }
}

void ChallengeManager::DumbbellChallengeResultCheck() {
  // The first of the last lift, the time-out and a give-up decides.
  if (isResultOn) return;
  isDumbbellChallengeFinish = true;
  isResultOn = true;
  // A give-up during the ready panel: its pending close must not hide the result.
  cancelInvoke("InvokeDumbbellChallengeReadyPanelOff");
  show(ChallengeResultPanel, true);
  refereeShows(0);
  PlayerController* pc = PlayerController::instance;
  // The shared ending of both losing cases; only the explaining line differs.
  auto lost = [&](int line) {
    setText(ChallengeResultText, text(156));
    setText(ChallengeRewradInfoText, text(line));
    stopMusic();
    playMessage(&AudioManager::ChallengeFail);
    isDumbbellLose = true;
    if (pc && pc->PlayerAnim) pc->PlayerAnim->setTrigger("IsDumbbellLose");
    invoke("LoseBtnSetActive", 1.5f, [this] { LoseBtnSetActive(); });
  };
  if (isGiveUp) return lost(157);
  if (currentDumbbellCount < maxDumbbellCount) return lost(253);
  setText(ChallengeResultText, text(155));
  // Ten lifts pay gold and experience, which UpdateRewardText writes; it needs isResultOn, set
  // above. The higher levels pay gems equal to the lift count, so 30 lifts show 30.
  if (maxDumbbellCount == 10) UpdateRewardText();
  else setText(ChallengeRewradInfoText, phrases::labelValue(66, phrases::countLabel(maxDumbbellCount, 27)));
  stopMusic();
  playMessage(&AudioManager::ChallengeSuccess);
  isDumbbellWin = true;
  stats::count(&DataCtrl::statDumbbellWins);
  if (pc && pc->PlayerAnim) pc->PlayerAnim->setTrigger("IsDumbbellWin");
  invoke("WinBtnSetActive", 1.5f, [this] { WinBtnSetActive(); });
}

// Called from update() on each frame while the challenge runs, the ready panel and the result
// included. The text keeps one decimal, so 12.34 reads "12.3".
void ChallengeManager::UpdateDumbbellChallengeTimeSlider() {
  if (DumbbellChallengeTimeSlider) DumbbellChallengeTimeSlider->value = dumbbellChallengeRemainTime;
  if (DumbbellChallengeTimeSliderText) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(dumbbellChallengeRemainTime));
    DumbbellChallengeTimeSliderText->text = std::string(buf) + " " + text(22);
  }
  if (DumbbellCountText) DumbbellCountText->text = phrases::countLabel(currentDumbbellCount, 26);
}

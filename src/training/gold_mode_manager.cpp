/*
 * Fills a stored gauge point by point and lets a button press spend the full gauge in a timed
 * drain. isGoldMode ties the parts together: the press raises it and starts the routine, counting
 * stops while it is up, and the routine lowers it at zero and puts the usual sprite and music
 * back. update() mirrors the gauge on the button image.
 */
#include "training/gold_mode_manager.h"

#include "core/data_ctrl.h"
#include "dumbbells/dumbbell_manager.h"
#include "presentation/audio_manager.h"
#include "presentation/message_manager.h"
#include "presentation/ui_manager.h"
#include "challenges/challenge_manager.h"

namespace {
void showDumbbellSprite(size_t index) {
  DumbbellManager* dm = DumbbellManager::instance;
  if (dm && dm->Dumbbell && index < dm->DumbbellSprite.size()) dm->Dumbbell->sprite = dm->DumbbellSprite[index];
}
}  // namespace

void GoldModeManager::start() {
  goldModMaxCount = 300;
  isGoldMode = false;
}

void GoldModeManager::AddGoldModeCount() {
  DataCtrl& d = *DataCtrl::dataCtrl;
  const float max = static_cast<float>(goldModMaxCount);
  // Points that come in during the drain are dropped, so tapping cannot prolong gold mode.
  if (isGoldMode || d.goldModeCount >= max) return;
  d.goldModeCount += 1.0f;
  if (d.goldModeCount >= max) d.goldModeCount = max;
}

void GoldModeManager::GoldModeBtn() {
  if (ChallengeManager::inAnyChallenge()) {
    if (MessageManager::instance) MessageManager::instance->MessageOn(15);
    return;
  }
  if (isGoldMode || DataCtrl::dataCtrl->goldModeCount < static_cast<float>(goldModMaxCount)) return;
  // Raised before the routine starts, because its loop runs while the flag is set and a second
  // press is turned away by the check above.
  isGoldMode = true;
  showDumbbellSprite(0);
  startRoutine(GoldMode(), "GoldMode");
  // During fever the fever music keeps playing.
  const bool fever = UIManager::instance && UIManager::instance->isFever;
  if (!fever && AudioManager::instance) AudioManager::instance->SwitchMusic(AudioManager::instance->GoldModeBGM);
}

engine::Routine GoldModeManager::GoldMode() {
  co_await engine::waitSeconds(kDrainStepSeconds);
  // 1.125 points a step in single precision: a full gauge lasts 267 steps.
  const float step = static_cast<float>(goldModMaxCount) * -0.05f * 0.075f;
  while (isGoldMode) {
    DataCtrl& d = *DataCtrl::dataCtrl;
    d.goldModeCount = d.goldModeCount + step;
    if (d.goldModeCount <= 0) {
      d.goldModeCount = 0;
      isGoldMode = false;
      // Slot 0 holds the gold-mode sprite, so dumbbell 2 is at index 3.
      showDumbbellSprite(static_cast<size_t>(d.currentDumbbell) + 1);
      if (AudioManager* audio = AudioManager::instance) {
        const bool fever = UIManager::instance && UIManager::instance->isFever;
        audio->SwitchMusic(fever ? audio->FeverBGM : audio->MainBGM);
      }
      co_return;
    }
    co_await engine::waitSeconds(kDrainStepSeconds);
  }
}

void GoldModeManager::update() {
  if (!GoldModeBtnImage || !DataCtrl::dataCtrl) return;
  const float count = DataCtrl::dataCtrl->goldModeCount;
  // The flag keeps the button lit while the count drains below the maximum.
  const bool lit = isGoldMode || count >= static_cast<float>(goldModMaxCount);
  GoldModeBtnImage->color = lit ? engine::Color::white() : kChargingGrey;
  GoldModeBtnImage->fillAmount = count / 300.0f;
}

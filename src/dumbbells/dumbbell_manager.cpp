#include "dumbbells/dumbbell_manager.h"

#include "core/data_ctrl.h"
#include "core/player_manager.h"
#include "presentation/audio_manager.h"
#include "presentation/message_manager.h"
#include "training/gold_mode_manager.h"
#include "training/player_controller.h"

void DumbbellManager::DumbbellSetting() {
  DumbbellKgSetting();
  const size_t n = dumbbellLimit > 0 ? static_cast<size_t>(dumbbellLimit) : 0;
  dumbbellMaxHp.resize(n);
  dumbbellGoldReward.resize(n);
  dumbbellExpReward.resize(n);
  if (n > 0) {
    dumbbellMaxHp[0] = 5;
    dumbbellGoldReward[0] = 10;
    dumbbellExpReward[0] = 10;
  }
  // Each dumbbell is a fixed factor above the one before. 2.7 and 3.2 are the
  // single-precision constants widened to double, and the tables follow them.
  const double gaugeStep = static_cast<double>(2.7f);
  const double expStep = static_cast<double>(3.2f);
  for (size_t k = 1; k < n; ++k) {
    dumbbellMaxHp[k] = dumbbellMaxHp[k - 1] * gaugeStep;
    dumbbellGoldReward[k] = dumbbellGoldReward[k - 1] * 3;
    dumbbellExpReward[k] = dumbbellExpReward[k - 1] * expStep;
  }
  // The dumbbell panel shows one row per entry when it starts.
  CurrentDumbbellUpdate();
}

void DumbbellManager::DumbbellKgSetting() {
  static const char* const kLabels[60] = {
      "1 kg",          "3 kg",           "5 kg",           "10 kg",          "15 kg",          "25 kg",
      "45 kg",         "70 kg",          "100 kg",         "150 kg",         "200 kg",         "300 kg",
      "500 kg",        "1 t",            "3 t",            "5 t",            "10 t",           "15 t",
      "25 t",          "45 t",           "70 t",           "100 t",          "150 t",          "200 t",
      "300 t",         "500 t",          "1 kt",           "3 kt",           "5 kt",           "10 kt",
      "15 kt",         "25 kt",          "45 kt",          "70 kt",          "100 kt",         "150 kt",
      "200 kt",        "300 kt",         "500 kt",         "1,000 kt",       "3,000 kt",       "5,000 kt",
      "10,000 kt",     "15,000 kt",      "25,000 kt",      "45,000 kt",      "70,000 kt",      "100,000 kt",
      "300,000 kt",    "700,000 kt",     "1,000,000 kt",   "2,000,000 kt",   "5,000,000 kt",   "10,000,000 kt",
      "20,000,000 kt", "50,000,000 kt",  "100,000,000 kt", "200,000,000 kt", "500,000,000 kt", "1000,000,000 kt"};
  const int n = dumbbellLimit > 0 ? dumbbellLimit : 0;
  dumbbellKg.assign(static_cast<size_t>(n), std::string());
  for (int i = 0; i < n && i < 60; ++i) dumbbellKg[i] = kLabels[i];
}

void DumbbellManager::CurrentDumbbellUpdate() {
  const int d = DataCtrl::dataCtrl->currentDumbbell;
  // The lifting gauge takes the new size; a lift in progress is dropped.
  if (PlayerController* pc = PlayerController::instance; pc && d >= 0 && d < static_cast<int>(dumbbellMaxHp.size())) {
    pc->maxTrainingGage = dumbbellMaxHp[d];
    pc->currentTrainingGage = 0;
    pc->trainingDestiGage = 0;
  }
  const size_t sprite = static_cast<size_t>(d) + 1;
  if (Dumbbell && d >= 0 && sprite < DumbbellSprite.size()) Dumbbell->sprite = DumbbellSprite[sprite];
}

void DumbbellManager::EquipDumbbellBtn(int num) {
  AudioManager* audio = AudioManager::instance;
  // The gold dumbbell stays in hand until gold mode has drained.
  if (GoldModeManager::instance && GoldModeManager::instance->isGoldMode) {
    if (MessageManager::instance) MessageManager::instance->MessageOn(32);
    return;
  }
  // A row outside the catalogue never names a dumbbell; refuse it like a repeat.
  if (num != DataCtrl::dataCtrl->currentDumbbell && num >= 0 && num < static_cast<int>(dumbbellMaxHp.size())) {
    DataCtrl::dataCtrl->currentDumbbell = num;
    CurrentDumbbellUpdate();
    // The dumbbell panel redraws its rows after this (DumbbellPanel::EquipDumbbellBtn).
    if (PlayerManager::instance) PlayerManager::instance->AbilitySumUpdate();
    if (audio) audio->PlayEfx(audio->SelectEfx);
  } else {
    if (audio) audio->PlayEfx(audio->BtnNo01Efx);
  }
}

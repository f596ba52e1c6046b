/*
 * Registers one DataCtrl for the whole run and prepares the device and the first-start values when
 * an instance wakes. The first instance is kept across scenes; a later one has its object
 * destroyed. Both finish awake, working on the same stored keys, so a language or user code
 * already made is left alone.
 */
#include "core/data_ctrl.h"

#include "core/app_services.h"
#include "engine/game.h"

DataCtrl::~DataCtrl() {
  // A duplicate being destroyed must not clear the pointer to the registered instance, hence the
  // comparison.
  if (dataCtrl == this) dataCtrl = nullptr;
}

void DataCtrl::awake() {
  if (dataCtrl == nullptr) {
    dataCtrl = this;
    game().keepAcrossScenes(&gameObject());
  } else {
    game().destroy(&gameObject());
  }
  auto& services = core::appServices();
  if (services.setScreenMode) services.setScreenMode(1080, 1920, true);
  if (services.keepAwake) services.keepAwake(true);
  // -1 counts as not chosen yet. SystemLanguageSetting stores 0..9, so a later awake keeps that
  // choice.
  if (Language == -1) SystemLanguageSetting();
  // Six digits, made once and never changed.
  if (userCode == 0) userCode = random().range(100000, 1000000);
}

void DataCtrl::SystemLanguageSetting() {
  auto& services = core::appServices();
  int lang = services.systemLanguage ? services.systemLanguage() : 1;
  // An index outside 0..9, say 12, falls back to 1, as does a missing systemLanguage service.
  Language = (lang >= 0 && lang <= 9) ? lang : 1;
}

core::StoredInt& DataCtrl::dumbbellChallengeLvAt(int index) {
  core::StoredInt* table[60] = {
      &dumbbellChallengeLv01, &dumbbellChallengeLv02, &dumbbellChallengeLv03, &dumbbellChallengeLv04,
      &dumbbellChallengeLv05, &dumbbellChallengeLv06, &dumbbellChallengeLv07, &dumbbellChallengeLv08,
      &dumbbellChallengeLv09, &dumbbellChallengeLv10, &dumbbellChallengeLv11, &dumbbellChallengeLv12,
      &dumbbellChallengeLv13, &dumbbellChallengeLv14, &dumbbellChallengeLv15, &dumbbellChallengeLv16,
      &dumbbellChallengeLv17, &dumbbellChallengeLv18, &dumbbellChallengeLv19, &dumbbellChallengeLv20,
      &dumbbellChallengeLv21, &dumbbellChallengeLv22, &dumbbellChallengeLv23, &dumbbellChallengeLv24,
      &dumbbellChallengeLv25, &dumbbellChallengeLv26, &dumbbellChallengeLv27, &dumbbellChallengeLv28,
      &dumbbellChallengeLv29, &dumbbellChallengeLv30, &dumbbellChallengeLv31, &dumbbellChallengeLv32,
      &dumbbellChallengeLv33, &dumbbellChallengeLv34, &dumbbellChallengeLv35, &dumbbellChallengeLv36,
      &dumbbellChallengeLv37, &dumbbellChallengeLv38, &dumbbellChallengeLv39, &dumbbellChallengeLv40,
      &dumbbellChallengeLv41, &dumbbellChallengeLv42, &dumbbellChallengeLv43, &dumbbellChallengeLv44,
      &dumbbellChallengeLv45, &dumbbellChallengeLv46, &dumbbellChallengeLv47, &dumbbellChallengeLv48,
      &dumbbellChallengeLv49, &dumbbellChallengeLv50, &dumbbellChallengeLv51, &dumbbellChallengeLv52,
      &dumbbellChallengeLv53, &dumbbellChallengeLv54, &dumbbellChallengeLv55, &dumbbellChallengeLv56,
      &dumbbellChallengeLv57, &dumbbellChallengeLv58, &dumbbellChallengeLv59, &dumbbellChallengeLv60};
  // Clamped before the lookup: -3 gives Lv01 and 75 gives Lv60. The result refers to a member, so
  // it must not outlive this DataCtrl, and writing through it changes the save.
  if (index < 0) index = 0;
  if (index > 59) index = 59;
  return *table[index];
}

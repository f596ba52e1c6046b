#include "challenges/challenge_manager.h"

#include "core/data_ctrl.h"

void ChallengeManager::GetDumbbellChallengeLv() {
  DataCtrl& d = *DataCtrl::dataCtrl;
  // The keys stop at "dumbbellChallengeLv60": entries past 60 have none.
  const int n = static_cast<int>(dumbbellChallengeLv.size()) < 60 ? static_cast<int>(dumbbellChallengeLv.size()) : 60;
  for (int i = 0; i < n; ++i) dumbbellChallengeLv[i] = d.dumbbellChallengeLvAt(i);
}

void ChallengeManager::SetDumbbellChallengeLv() {
  DataCtrl& d = *DataCtrl::dataCtrl;
  const int n = static_cast<int>(dumbbellChallengeLv.size()) < 60 ? static_cast<int>(dumbbellChallengeLv.size()) : 60;
  for (int i = 0; i < n; ++i) d.dumbbellChallengeLvAt(i) = dumbbellChallengeLv[i];
  GetDumbbellChallengeLv();
}

#pragma once
// What the training screen and the HUD read of the challenge controller. The
// mode flags are always there; the fight and dumbbell-challenge fields arrive
// with those modes, so each is read through a template that falls back to the
// idle value while the controller does not have the field yet. Once a field
// lands it is used as it stands, with nothing to change here.
#include <vector>

#include "challenges/challenge_manager.h"

namespace challenge_fields {

// A read of ChallengeManager::instance->NAME, or DEF when there is no
// controller or it has no such field.
#define IRONARM_CHALLENGE_FIELD(NAME, TYPE, DEF)                                   \
  template <class C = ChallengeManager>                                            \
  TYPE NAME() {                                                                    \
    if constexpr (requires(C& c) { c.NAME; }) {                                    \
      return C::instance ? static_cast<TYPE>(C::instance->NAME) : TYPE(DEF);       \
    } else {                                                                       \
      return TYPE(DEF);                                                            \
    }                                                                              \
  }                                                                                \
  template <class C = ChallengeManager>                                            \
  void set_##NAME(TYPE value) {                                                    \
    if constexpr (requires(C& c) { c.NAME; }) {                                    \
      if (C::instance) C::instance->NAME = static_cast<decltype(C::instance->NAME)>(value); \
    }                                                                              \
  }

IRONARM_CHALLENGE_FIELD(isChallenge, bool, false)
IRONARM_CHALLENGE_FIELD(isBjChallenge, bool, false)
IRONARM_CHALLENGE_FIELD(isDumbbellChallenge, bool, false)
IRONARM_CHALLENGE_FIELD(isChallengeFinish, bool, false)
IRONARM_CHALLENGE_FIELD(isBjChallengeFinish, bool, false)
IRONARM_CHALLENGE_FIELD(isDumbbellChallengeFinish, bool, false)
IRONARM_CHALLENGE_FIELD(isDumbbellWin, bool, false)
IRONARM_CHALLENGE_FIELD(isDumbbellLose, bool, false)
IRONARM_CHALLENGE_FIELD(fightGage, double, 0)
IRONARM_CHALLENGE_FIELD(maxFightGage, double, 0)
IRONARM_CHALLENGE_FIELD(opponentPower, double, 0)
IRONARM_CHALLENGE_FIELD(opponentPowerSum, double, 0)
IRONARM_CHALLENGE_FIELD(opponentCriticalHeadPow, float, 0)
IRONARM_CHALLENGE_FIELD(winNum, int, 0)
IRONARM_CHALLENGE_FIELD(loseNum, int, 0)
IRONARM_CHALLENGE_FIELD(currentOpponent, int, 0)
IRONARM_CHALLENGE_FIELD(currentChallengeStage, int, 0)
IRONARM_CHALLENGE_FIELD(currentDumbbellCount, int, 0)
IRONARM_CHALLENGE_FIELD(maxDumbbellCount, int, 0)
IRONARM_CHALLENGE_FIELD(maxCount, int, 100)

#undef IRONARM_CHALLENGE_FIELD

// A stage or BJ arm-wrestling fight runs.
inline bool inFight() { return isChallenge() || isBjChallenge(); }
// Any challenge runs (training is the absence of all three).
inline bool inAnyChallenge() { return isChallenge() || isBjChallenge() || isDumbbellChallenge(); }

// The challenge level of dumbbell `index` (0 when the table is not there).
template <class C = ChallengeManager>
int dumbbellChallengeLvAt(int index) {
  if constexpr (requires(C& c) { c.dumbbellChallengeLv[0]; }) {
    if (!C::instance) return 0;
    const auto& v = C::instance->dumbbellChallengeLv;
    return index >= 0 && index < static_cast<int>(v.size()) ? static_cast<int>(v[index]) : 0;
  } else {
    return 0;
  }
}

// The fight's evaluation, run every frame of a fight.
template <class C = ChallengeManager>
void WinLoseCheck() {
  if constexpr (requires(C& c) { c.WinLoseCheck(); }) {
    if (C::instance) C::instance->WinLoseCheck();
  }
}

// The dumbbell challenge's result, once the last lift is counted.
template <class C = ChallengeManager>
void DumbbellChallengeResultCheck() {
  if constexpr (requires(C& c) { c.DumbbellChallengeResultCheck(); }) {
    if (C::instance) C::instance->DumbbellChallengeResultCheck();
  }
}

}  // namespace challenge_fields

#pragma once
// One tap on the play area: the rate limit, the fever and gold-mode gauges,
// the critical roll and the push on the active gauge (the lift in training and
// in the dumbbell challenge, the fight gauge in an arm-wrestling match, where a
// tap also costs HP). It also runs auto touch and ends the exhaustion pause.
#include "engine/behaviour.h"

class ClickScreen : public engine::Behaviour, public engine::SingleInstance<ClickScreen> {
 public:
  int probability = 0;              // per mille chance of the tier rolled by the last counted tap
  int criticalNum = 0;              // the last roll, 1..1000
  double appliedCriticalPower = 0;  // multiplier of that tier
  double criticalPow = 0;           // multiplier of the last counted tap: the tier's on a hit, else 1
  float clickPow = 0;               // seconds until the next tap can count
  float critialHeadPow = 0;         // seconds the critical face still shows

  // Seconds between two counted taps, and how long an exhaustion lasts.
  static constexpr float kTapInterval = 0.2f;
  static constexpr float kExhaustedSeconds = 3.0f;

  void update() override;

  void ScreenClick();
  void IsExhaustedFalse();
  // (Re)schedules the end of an exhaustion, 3 s from now, dropping any earlier one.
  void InvokeIsExhaustedFalse();
};

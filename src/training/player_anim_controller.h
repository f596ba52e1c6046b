#pragma once
// The figure's result animations of a fight: which one plays (win or lose), and
// swapping the wrestling arms for the result arms and back.
#include "engine/behaviour.h"

class PlayerAnimController : public engine::Behaviour, public engine::SingleInstance<PlayerAnimController> {
 public:
  bool isWinAnim = false;
  bool isLoseAnim = false;

  void IsWinTrue();
  void IsLoseTrue();
  void IsWinLoseFalse();
  void PlayerResultArmOn();
  void PlayerResultArmOff();
};

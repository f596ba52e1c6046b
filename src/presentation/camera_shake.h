#pragma once
// Shakes the camera around where it stood when the scene started.
#include "engine/behaviour.h"
#include "engine/math.h"

class CameraShake : public engine::Behaviour, public engine::SingleInstance<CameraShake> {
 public:
  float shakeAmount = 0.03f;
  bool isShaking = false;
  engine::Vec2 OriginalPos;

  void start() override;
  void update() override;

  void ShakeOn();
  void ShakeOff();
};

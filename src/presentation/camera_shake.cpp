#include "presentation/camera_shake.h"

#include "engine/game.h"
#include "engine/game_object.h"
#include "engine/random.h"

void CameraShake::start() {
  shakeAmount = 0.03f;
  isShaking = false;
  OriginalPos = gameObject().localPosition;
}

void CameraShake::update() {
  if (!isShaking) return;
  const engine::Vec2 r = random().insideUnitCircle();
  gameObject().localPosition = {OriginalPos.x + r.x * shakeAmount, OriginalPos.y + r.y * shakeAmount};
}

void CameraShake::ShakeOn() { isShaking = true; }

void CameraShake::ShakeOff() {
  if (!isShaking) return;
  isShaking = false;
  gameObject().localPosition = {0, 0};
}

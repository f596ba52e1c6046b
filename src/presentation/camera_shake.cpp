#include "presentation/camera_shake.h"

#include "engine/game.h"
#include "engine/game_object.h"
#include "engine/random.h"
#include "presentation/calm_motion.h"

void CameraShake::start() {
  shakeAmount = 0.03f;
  isShaking = false;
  OriginalPos = gameObject().localPosition;
}

void CameraShake::update() {
  if (!isShaking) return;
  // The draw is made on calmer screens too, so that every later roll stays the same.
  const engine::Vec2 r = random().insideUnitCircle();
  if (presentation::reduceMotion()) return;
  gameObject().localPosition = {OriginalPos.x + r.x * shakeAmount, OriginalPos.y + r.y * shakeAmount};
}

void CameraShake::ShakeOn() { isShaking = true; }

void CameraShake::ShakeOff() {
  if (!isShaking) return;
  isShaking = false;
  gameObject().localPosition = {0, 0};
}

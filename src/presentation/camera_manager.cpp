#include "presentation/camera_manager.h"

#include <algorithm>

#include "training/challenge_fields.h"

namespace cf = challenge_fields;

void CameraManager::start() {
  zoomOutLimit = 12;
  zoomInLimit = 5;
  if (Cam) Cam->orthographicSize = kTrainingSize;
}

void CameraManager::CameraSizeSetting() {
  if (!Cam) return;
  if (cf::inFight()) Cam->orthographicSize = zoomOutLimit;
  else if (cf::isDumbbellChallenge()) Cam->orthographicSize = 12;
  else Cam->orthographicSize = kTrainingSize;
}

void CameraManager::update() {
  if (!Cam || !cf::inFight()) return;
  float& size = Cam->orthographicSize;
  const float dt = deltaTime();
  if (cf::isChallengeFinish() && cf::isBjChallengeFinish()) {
    size = std::min(size + 5 * dt, zoomOutLimit);
    return;
  }
  if (!(size > zoomInLimit)) return;
  if (size > zoomInLimit + 1) {
    size -= 20 * dt;
    return;
  }
  // Widest (6) with the gauge at its middle, closest (5) at either end.
  const double G = cf::fightGage();
  const double M = cf::maxFightGage();
  if (!(M > 0)) return;
  const double g = G >= M / 2 ? G / (-M / 2) : (M - G) / (-M / 2);
  size = zoomInLimit + 2 + static_cast<float>(g);
}

/*
 * Sets the camera's size at once through CameraSizeSetting, then moves it frame by frame in update
 * while a fight runs.
 */
#include "presentation/camera_manager.h"

#include <algorithm>

#include "challenges/challenge_manager.h"


void CameraManager::start() {
  zoomOutLimit = 12;
  zoomInLimit = 5;
  if (Cam) Cam->orthographicSize = kTrainingSize;
}

void CameraManager::CameraSizeSetting() {
  if (!Cam) return;
  if (ChallengeManager::inFight()) Cam->orthographicSize = zoomOutLimit;
  else if (ChallengeManager::instance->isDumbbellChallenge) Cam->orthographicSize = 12;
  else Cam->orthographicSize = kTrainingSize;
}

void CameraManager::update() {
  if (!Cam || !ChallengeManager::inFight()) return;
  float& size = Cam->orthographicSize;
  const float dt = deltaTime();
  if (ChallengeManager::instance->isChallengeFinish && ChallengeManager::instance->isBjChallengeFinish) {
    // At 5 units a second, going from 5 back to 12 takes 1.4 seconds.
    size = std::min(size + 5 * dt, zoomOutLimit);
    return;
  }
  if (!(size > zoomInLimit)) return;
  // The fast approach runs until the size is 6 or less; from there the gauge sets it.
  if (size > zoomInLimit + 1) {
    size -= 20 * dt;
    return;
  }
  // Widest (6) with the gauge at its middle, closest (5) at either end.
  const double G = ChallengeManager::instance->fightGage;
  const double M = ChallengeManager::instance->maxFightGage;
  if (!(M > 0)) return;
  // g runs from -1 to -2. With M = 100, G = 50 gives -1 and size 6, G = 75 gives -1.5 and 5.5, and
  // G = 0 or 100 gives -2 and 5.
  const double g = G >= M / 2 ? G / (-M / 2) : (M - G) / (-M / 2);
  size = zoomInLimit + 2 + static_cast<float>(g);
}

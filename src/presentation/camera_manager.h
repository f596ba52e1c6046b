#pragma once
// The camera's zoom: wide for challenges, and during an arm-wrestling fight it
// closes in on the arms, following the gauge, then widens again when the fight
// is decided.
#include "engine/behaviour.h"
#include "engine/components.h"

class CameraManager : public engine::Behaviour, public engine::SingleInstance<CameraManager> {
 public:
  engine::Camera* Cam = nullptr;
  float zoomOutLimit = 12;
  float zoomInLimit = 5;

  // Orthographic size of the training screen.
  static constexpr float kTrainingSize = 7;

  void start() override;
  void update() override;

  void CameraSizeSetting();
};

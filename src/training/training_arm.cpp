#include "training/training_arm.h"

#include <algorithm>

float TrainingArm::angleFor(float y) const {
  const float t = std::clamp((y - bottomY) / (topY - bottomY), 0.0f, 1.0f);
  return downAngle + (upAngle - downAngle) * t;
}

void TrainingArm::update() {
  if (!target || !forearm) return;
  // The engine turns counter-clockwise.
  forearm->localRotation = -angleFor(target->localPosition.y);
}

#include "training/training_arm.h"

#include <algorithm>
#include <cmath>

#include "engine/components.h"

float TrainingArm::angleFor(float y) const {
  const float t = std::clamp((y - bottomY) / (topY - bottomY), 0.0f, 1.0f);
  return downAngle + (upAngle - downAngle) * t;
}

void TrainingArm::update() {
  if (!target || !forearm) return;
  // The engine turns counter-clockwise.
  forearm->localRotation = -angleFor(target->localPosition.y);
}

float FightArmAim::angleTo(engine::Vec2 from, engine::Vec2 to, bool mirrored) {
  const engine::Vec2 d = to - from;
  float deg = std::atan2(d.y, d.x) * 57.29578f;
  if (mirrored) deg -= 180;
  return deg;
}

void FightArmAim::update() {
  if (!arm || !clasp) return;
  const engine::Vec2 shoulder = arm->worldPosition();
  const bool relaxed = resultArm && resultArm->skinnedSprite && resultArm->skinnedSprite->frame != 0;
  const engine::Vec2 to = relaxed ? restPoint : clasp->worldPosition();
  // Half-degree steps: the clasp's shiver does not turn the arm's art again every frame.
  arm->localRotation = std::round(angleTo(shoulder, to, mirrored) * 2) / 2;
  const float sx = arm->localScale.x != 0 ? arm->localScale.x : 1;
  if (fightArm) {
    const float dist = (to - shoulder).length();
    fightArm->localScale = {reach > 0 ? dist / (reach * sx) : 1, 1};
  }
  // The relaxed arm keeps its own length: undo the gauge's stretch.
  if (resultArm) resultArm->localScale = {1 / sx, 1};
}

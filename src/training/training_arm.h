#pragma once
// The lifting forearm swings about the elbow with the training arm's target:
// straight down (150 degrees clockwise from up) at the bottom of the lift,
// raised to 25 degrees at the top. The held dumbbell sits at the grip, so it
// swings with the forearm.
#include "engine/behaviour.h"
#include "engine/game_object.h"

class TrainingArm : public engine::Behaviour {
 public:
  engine::GameObject* target = nullptr;   // PlayerController.TraingArmIK (y from -6 to 2)
  engine::GameObject* forearm = nullptr;  // pivot at the elbow, drawn pointing up
  float downAngle = 150, upAngle = 25;    // clockwise from up, degrees
  float bottomY = -6, topY = 2;

  void update() override;
  // The forearm's clockwise angle for a target height.
  float angleFor(float y) const;
};

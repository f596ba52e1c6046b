#pragma once
// The lifting forearm swings about the elbow with the training arm's target:
// straight down (150 degrees clockwise from up) at the bottom of the lift,
// raised to 25 degrees at the top. The held dumbbell sits at the grip, so it
// swings with the forearm.
#include "engine/behaviour.h"
#include "engine/game_object.h"
#include "engine/math.h"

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

// A wrestling arm from its shoulder to the clasp. The shoulder stays on the
// body; the arm turns to the clasp (which sinks towards the loser's side and
// shivers while the fight is live) and its picture stretches to reach it,
// whatever the x-scale PlayerController gives the arm by the gauge. After a
// fight the relaxed result arm rests on the table instead, unstretched.
class FightArmAim : public engine::Behaviour {
 public:
  engine::GameObject* arm = nullptr;        // PlayerArm / OppoenentArm: at the shoulder, x-scaled by the gauge
  engine::GameObject* fightArm = nullptr;   // the wrestling picture under it
  engine::GameObject* resultArm = nullptr;  // the relaxed picture under it
  engine::GameObject* clasp = nullptr;      // ArmsObj
  engine::Vec2 restPoint;                   // where the relaxed hand lies, in world units
  float reach = 1;                          // shoulder to wrist of the picture at x-scale 1, world units
  bool mirrored = false;                    // the opponent's arm points to -x

  void update() override;
  // The arm's angle (degrees, counter-clockwise) and stretch to reach `to` from `from`.
  static float angleTo(engine::Vec2 from, engine::Vec2 to, bool mirrored);
};

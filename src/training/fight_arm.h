#pragma once
// A wrestling arm from its shoulder to the clasp. The shoulder stays on the
// body; the arm turns to the clasp (which sinks towards the loser's side and
// shivers while the fight is live) and its picture stretches to reach it,
// whatever the x-scale PlayerController gives the arm by the gauge. After a
// fight the relaxed result arm rests on the table instead, unstretched.
#include "engine/behaviour.h"
#include "engine/game_object.h"
#include "engine/math.h"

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

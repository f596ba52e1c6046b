#pragma once
// The figure's hair and costume by grade. The frame of each skinned sprite
// picks the shape family of the grade's tier (seven tiers of four grades); this
// tints the part with the grade's colour and adds the marks that tell the four
// grades of a tier apart: nothing; a headband and a wristband; a knotted
// headband and a second wristband; and for the tier's top grade all of it in
// gold with a star on the hair and one on the chest.
#include <vector>

#include "engine/behaviour.h"
#include "engine/components.h"
#include "engine/game_object.h"

class GradeLook : public engine::Behaviour {
 public:
  engine::GameObject* hair = nullptr;          // skinned sprite + renderer
  engine::GameObject* hairBand = nullptr;      // Headband1 / Headband2
  engine::GameObject* hairStar = nullptr;
  std::vector<engine::GameObject*> costume;    // skinned parts tinted by the costume grade
  engine::GameObject* wristBand = nullptr;     // on the training forearm
  engine::GameObject* costumeBelt = nullptr;   // a second band for the higher grades of a tier
  engine::GameObject* chestStar = nullptr;

  static constexpr int kGradesPerTier = 4;

  void update() override;

  // The colour of grade g (the item table's, or white before it is built).
  static engine::Color gradeColor(int g);

 private:
  void applyHair_(int g);
  void applyCostume_(int g);
  int shownHair_ = -1, shownCostume_ = -1;
};

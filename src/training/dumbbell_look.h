#pragma once
// The held dumbbell's look. The dumbbell's renderer shows the bar (or the gold
// dumbbell in gold mode); this lays the plates on the bar for the equipped
// dumbbell. Every ten dumbbells (a tier) take a new plate colour and grow a
// little; within a tier the plates get bigger every three and their count
// runs 1, 2, 3, so each of the 60 looks different and heavier ones look heavier.
#include <array>
#include <string>

#include "engine/behaviour.h"
#include "engine/components.h"
#include "engine/game_object.h"

struct DumbbellShape {
  int platesPerSide = 1;      // 1..3
  std::string plateSprite;    // "Plate1".."Plate4"
  float plateWidthPx = 36;    // as drawn in the sprite
  float plateHeightPx = 112;
  engine::Color plateColor;
  float scale = 1;            // of the whole dumbbell
};

// The shape of dumbbell `index` (0..59).
DumbbellShape dumbbellShape(int index);

class DumbbellLook : public engine::Behaviour {
 public:
  static constexpr int kMaxPlatesPerSide = 3;
  std::string goldSprite = "DumbbellGold";
  std::string barSprite = "DumbbellBar";
  // The bar's renderer; the plates are this object's children.
  engine::SpriteRenderer* bar = nullptr;
  std::array<engine::GameObject*, 2 * kMaxPlatesPerSide> plates{};
  // Local units per sprite pixel of the bar (the plates are sized to match).
  float unitsPerPixel = 1;
  float baseScale = 0.9f;

  void update() override;
  // Lays out the plates for dumbbell `index`, or none for the gold dumbbell.
  void apply(int index, bool gold);

 private:
  int shownIndex_ = -2;
  bool shownGold_ = false;
};

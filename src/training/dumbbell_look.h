#pragma once
// The held dumbbell's look. The dumbbell's renderer shows the bar (or the gold
// dumbbell in gold mode); this lays the plates on the bar for the equipped
// dumbbell. The 60 dumbbells get heavier step by step: a plate grows from
// small to full over twenty dumbbells, then the next one goes on (three a
// side at most), every ten dumbbells (a tier) take a new plate colour, and
// the whole dumbbell grows a little with every index. The panel icons use
// the same shapes.
#include <array>
#include <string>

#include "engine/behaviour.h"
#include "engine/components.h"
#include "engine/game_object.h"

inline constexpr int kDumbbellMaxPlatesPerSide = 3;

struct PlateSize {
  std::string sprite;       // "Plate1" .. "Plate4", the art nearest the size
  float widthPx, heightPx;  // in the bar's sprite pixels
};

struct DumbbellShape {
  int platesPerSide = 1;  // 1..3
  // From the grip outwards; never larger than the one inside it.
  std::array<PlateSize, kDumbbellMaxPlatesPerSide> plates{};
  // The innermost, largest plate.
  std::string plateSprite;
  float plateWidthPx = 36;
  float plateHeightPx = 112;
  engine::Color plateColor;
  float scale = 1;  // of the whole dumbbell
};

// The shape of dumbbell `index` (0..59).
DumbbellShape dumbbellShape(int index);
// Where plate `j` of a side sits: its centre's distance from the grip (sprite pixels).
float plateOffsetPx(const DumbbellShape& s, int j);

class DumbbellLook : public engine::Behaviour {
 public:
  static constexpr int kMaxPlatesPerSide = kDumbbellMaxPlatesPerSide;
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

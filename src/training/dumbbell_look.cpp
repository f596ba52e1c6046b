#include "training/dumbbell_look.h"

#include <algorithm>

#include "core/data_ctrl.h"

namespace {
// Plate colours by tier (ten dumbbells each), rising like rarities; none is
// grey, so even the lightest dumbbell's plates stand out from the steel bar.
constexpr unsigned kTierColors[6] = {0x3CCB6C, 0x3D8BFF, 0xB36BFF, 0xE5484D, 0xFF9F4E, 0xFFC93C};
// The smallest and the full plate (sprite pixels), and the art drawn at each quarter between.
constexpr float kSmallW = 40, kSmallH = 132, kFullW = 54, kFullH = 196;
constexpr const char* kPlateArt[4] = {"Plate1", "Plate2", "Plate3", "Plate4"};
// The plates start this far from the grip, on both sides (sprite pixels).
constexpr float kSleevePx = 92;
// A plate grows from small to full over this many dumbbells.
constexpr int kGrowSteps = 60 / kDumbbellMaxPlatesPerSide;

// A plate `t` of the way (0..1) from small to full.
PlateSize plateAt(float t) {
  const int art = std::clamp(static_cast<int>(t * 4), 0, 3);
  return {kPlateArt[art], kSmallW + (kFullW - kSmallW) * t, kSmallH + (kFullH - kSmallH) * t};
}
}  // namespace

DumbbellShape dumbbellShape(int index) {
  index = std::clamp(index, 0, 59);
  DumbbellShape s;
  // The full plates inside, then the one still growing.
  const int growing = index / kGrowSteps;
  const float t = static_cast<float>(index % kGrowSteps) / (kGrowSteps - 1);
  s.platesPerSide = growing + 1;
  for (int j = 0; j < s.platesPerSide; ++j) s.plates[j] = plateAt(j < growing ? 1.0f : t);
  s.plateSprite = s.plates[0].sprite;
  s.plateWidthPx = s.plates[0].widthPx;
  s.plateHeightPx = s.plates[0].heightPx;
  s.plateColor = engine::Color::hex(kTierColors[index / 10]);
  s.scale = 1 + 0.006f * static_cast<float>(index);
  return s;
}

float plateOffsetPx(const DumbbellShape& s, int j) {
  float offset = kSleevePx;
  for (int k = 0; k < j; ++k) offset += s.plates[k].widthPx;
  return offset + s.plates[j].widthPx / 2;
}

void DumbbellLook::update() {
  if (!bar || !DataCtrl::dataCtrl) return;
  const bool gold = bar->sprite == goldSprite;
  const int index = DataCtrl::dataCtrl->currentDumbbell;
  if (index != shownIndex_ || gold != shownGold_) apply(index, gold);
}

void DumbbellLook::apply(int index, bool gold) {
  shownIndex_ = index;
  shownGold_ = gold;
  const DumbbellShape s = dumbbellShape(index);
  const float k = baseScale * s.scale;
  gameObject().localScale = {k, k};
  const float px = unitsPerPixel;
  for (int side = 0; side < 2; ++side) {
    for (int i = 0; i < kMaxPlatesPerSide; ++i) {
      engine::GameObject* p = plates[side * kMaxPlatesPerSide + i];
      if (!p) continue;
      const bool on = !gold && i < s.platesPerSide;
      p->setActive(on);
      if (!on || !p->spriteRenderer) continue;
      const PlateSize& size = s.plates[i];
      const float offset = plateOffsetPx(s, i);
      p->localPosition = {(side == 0 ? -offset : offset) * px, 0};
      p->spriteRenderer->sprite = size.sprite;
      p->spriteRenderer->size = {size.widthPx * px, size.heightPx * px};
      p->spriteRenderer->color = s.plateColor;
    }
  }
}

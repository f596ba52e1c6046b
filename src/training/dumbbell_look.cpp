#include "training/dumbbell_look.h"

#include <algorithm>

#include "core/data_ctrl.h"

namespace {
// Plate colours by tier (ten dumbbells each).
constexpr unsigned kTierColors[6] = {0x8A93AD, 0xE5484D, 0x3D8BFF, 0x3CCB6C, 0xB36BFF, 0xFF9F4E};
constexpr float kPlateWidths[4] = {36, 42, 48, 54};
constexpr float kPlateHeights[4] = {112, 140, 168, 196};
// The plates start this far from the grip, on both sides (sprite pixels).
constexpr float kSleevePx = 92;
}  // namespace

DumbbellShape dumbbellShape(int index) {
  index = std::clamp(index, 0, 59);
  const int tier = index / 10, slot = index % 10;
  DumbbellShape s;
  const int size = slot / 3;  // 0..3
  s.platesPerSide = size == 3 ? 1 : 1 + slot % 3;
  s.plateSprite = "Plate" + std::to_string(size + 1);
  s.plateWidthPx = kPlateWidths[size];
  s.plateHeightPx = kPlateHeights[size];
  s.plateColor = engine::Color::hex(kTierColors[tier]);
  s.scale = 1 + 0.05f * static_cast<float>(tier);
  return s;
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
      const float offset = kSleevePx + s.plateWidthPx / 2 + s.plateWidthPx * static_cast<float>(i);
      p->localPosition = {(side == 0 ? -offset : offset) * px, 0};
      p->spriteRenderer->sprite = s.plateSprite;
      p->spriteRenderer->size = {s.plateWidthPx * px, s.plateHeightPx * px};
      p->spriteRenderer->color = s.plateColor;
    }
  }
}

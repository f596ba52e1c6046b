#include "training/dumbbell_look.h"

#include <algorithm>

#include "core/data_ctrl.h"

namespace {
// Plate colours by tier (ten dumbbells each): dark iron first, so even the
// lightest dumbbell's plates stand out from the bar.
constexpr unsigned kTierColors[6] = {0x4A5570, 0xE5484D, 0x3D8BFF, 0x3CCB6C, 0xB36BFF, 0xFF9F4E};
constexpr PlateSize kPlates[4] = {{"Plate1", 36, 112}, {"Plate2", 42, 140}, {"Plate3", 48, 168}, {"Plate4", 54, 196}};
// The plates start this far from the grip, on both sides (sprite pixels).
constexpr float kSleevePx = 92;
// Twelve stacks, each heavier than the one before; five dumbbells a stack.
constexpr int kStacks = 4 * kDumbbellMaxPlatesPerSide;
constexpr int kPerStack = 60 / kStacks;
}  // namespace

const PlateSize& plateSize(int size) { return kPlates[std::clamp(size, 0, 3)]; }

DumbbellShape dumbbellShape(int index) {
  index = std::clamp(index, 0, 59);
  const int stack = index / kPerStack;  // 0..11
  DumbbellShape s;
  // The full plates inside, then the one still growing.
  s.platesPerSide = 1 + stack / 4;
  for (int j = 0; j < s.platesPerSide; ++j) s.plateSizes[j] = j + 1 < s.platesPerSide ? 3 : stack % 4;
  const PlateSize& inner = plateSize(s.plateSizes[0]);
  s.plateSprite = inner.sprite;
  s.plateWidthPx = inner.widthPx;
  s.plateHeightPx = inner.heightPx;
  s.plateColor = engine::Color::hex(kTierColors[index / 10]);
  s.scale = 1 + 0.006f * static_cast<float>(index);
  return s;
}

float plateOffsetPx(const DumbbellShape& s, int j) {
  float offset = kSleevePx;
  for (int k = 0; k < j; ++k) offset += plateSize(s.plateSizes[k]).widthPx;
  return offset + plateSize(s.plateSizes[j]).widthPx / 2;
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
      const PlateSize& size = plateSize(s.plateSizes[i]);
      const float offset = plateOffsetPx(s, i);
      p->localPosition = {(side == 0 ? -offset : offset) * px, 0};
      p->spriteRenderer->sprite = size.sprite;
      p->spriteRenderer->size = {size.widthPx * px, size.heightPx * px};
      p->spriteRenderer->color = s.plateColor;
    }
  }
}

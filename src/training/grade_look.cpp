/*
 * Recolours the figure's parts and switches its extra marks when a grade changes. update() reads
 * the grades from the frames of the skinned sprites, compares them with the ones last applied, and
 * runs applyHair_ or applyCostume_ when they differ.
 */
#include "training/grade_look.h"

#include <algorithm>

#include "items/item_manager.h"

namespace {
// A missing object or sprite counts as grade 0.
int frameOf(const engine::GameObject* o) { return o && o->skinnedSprite ? o->skinnedSprite->frame : 0; }
engine::Color darker(engine::Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
constexpr engine::Color kGold = engine::Color::hex(0xFFC93C);
void show(engine::GameObject* o, bool on) {
  if (o) o->setActive(on);
}
void tint(engine::GameObject* o, engine::Color c) {
  if (o && o->spriteRenderer) o->spriteRenderer->color = c;
}
}  // namespace

engine::Color GradeLook::gradeColor(int g) {
  const ItemManager* im = ItemManager::instance;
  // A grade outside the table gives white instead of reading past its end.
  if (im && g >= 0 && g < static_cast<int>(im->gradeColor.size())) return im->gradeColor[g];
  return engine::Color::white();
}

void GradeLook::update() {
  const int h = frameOf(hair);
  // The first part speaks for the whole costume; its grade tints them all.
  const int c = costume.empty() ? 0 : frameOf(costume.front());
  // The colour table is built at the item manager's start; until then, keep checking.
  const bool ready = ItemManager::instance && !ItemManager::instance->gradeColor.empty();
  if (h != shownHair_ || !ready) applyHair_(h);
  if (c != shownCostume_ || !ready) applyCostume_(c);
}

void GradeLook::applyHair_(int g) {
  shownHair_ = g;
  const engine::Color col = gradeColor(g);
  tint(hair, col);
  // Place within the tier, 0 to 3: grade 6 gives 2, the second headband. The clamp to 27, the last
  // of seven tiers of four, makes grade 30 count as 3.
  const int step = std::clamp(g, 0, 27) % kGradesPerTier;
  show(hairBand, step >= 1);
  if (hairBand && hairBand->spriteRenderer) {
    hairBand->spriteRenderer->sprite = step >= 2 ? "Headband2" : "Headband1";
    // The top grade of a tier wears gold.
    hairBand->spriteRenderer->color = step == 3 ? kGold : darker(col, 0.55f);
  }
  show(hairStar, step == 3);
}

void GradeLook::applyCostume_(int g) {
  shownCostume_ = g;
  const engine::Color col = gradeColor(g);
  for (engine::GameObject* part : costume) tint(part, col);
  const int step = std::clamp(g, 0, 27) % kGradesPerTier;
  show(wristBand, step >= 1);
  tint(wristBand, step == 3 ? kGold : darker(col, 0.6f));
  show(costumeBelt, step >= 2);
  tint(costumeBelt, darker(col, 0.5f));
  show(chestStar, step == 3);
}

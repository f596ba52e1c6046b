/*
 * Draws one item by setting the sprites and colours of widgets that ItemIcon only points to. The
 * kind picks the sprite list, and the grade's place within its family of four decides the stars
 * and the headband. Unused marks are made transparent, not deactivated, so a slot can be redrawn
 * for another item in any order.
 */
#include "items/item_icon.h"

#include <string>
#include <vector>

#include "items/item_manager.h"

namespace {

constexpr engine::Color kStarGold = engine::Color::hex(0xFFC93C);
constexpr engine::Color kUnowned{0, 0, 0, 1};

// An index outside the list gives an empty sprite name instead of reading past the end.
const std::string& spriteOf(const std::vector<std::string>& list, int i) {
  static const std::string none;
  return i >= 0 && i < static_cast<int>(list.size()) ? list[i] : none;
}

// Marks a grade does not have are drawn clear, so the icon never changes shape.
engine::Color shown(engine::Color c, bool on) {
  c.a = on ? 1.0f : 0.0f;
  return c;
}

}  // namespace

void ItemIcon::show(int kind, int index, bool owned) const {
  const ItemManager* im = ItemManager::instance;
  if (!picture || !im) return;
  const engine::Color tint = owned ? engine::Color::white() : kUnowned;
  switch (kind) {
    case 0: picture->sprite = spriteOf(im->HairSprite, index); break;
    case 1: picture->sprite = spriteOf(im->CostumeSprite, index); break;
    case 2: picture->sprite = spriteOf(im->ShoseSprite, index); break;
    default: picture->sprite = spriteOf(im->RelicSprite, index); break;
  }
  picture->color = tint;
  const bool wearable = kind >= 0 && kind <= 2;
  // Place within the family, 0 to 3: grade 6 gives 6 % 4 = 2, so two stars. Relics stay at 0 and
  // get no marks.
  const int step = wearable ? index % kGradesPerFamily : 0;
  if (head) head->color = shown(tint, kind == 0);
  if (band) {
    band->sprite = step >= 2 ? "Headband2" : "Headband1";
    const engine::Color grade = wearable && index < static_cast<int>(im->gradeColor.size()) ? im->gradeColor[index]
                                                                                             : engine::Color::white();
    // The band takes the grade's colour darkened to 55%, except at step 3, which is gold.
    engine::Color c = step == 3 ? kStarGold : engine::Color{grade.r * 0.55f, grade.g * 0.55f, grade.b * 0.55f, 1};
    band->color = shown(owned ? c : kUnowned, kind == 0 && step >= 1);
  }
  for (int s = 0; s < 3; ++s) {
    if (!stars[s]) continue;
    // Stars of an item not owned turn dark grey, so its step can still be read beside the black
    // picture.
    stars[s]->color = shown(owned ? kStarGold : engine::Color{0.25f, 0.25f, 0.3f, 1}, s < step);
  }
}

#pragma once
// The picture of one item as the item grid and the draw results show it: the
// kind's shape family for the grade (a hair on a bare head, a costume top, a
// pair of shoes, or a relic), drawn light over the grade-coloured slot, plus
// the marks that tell the four grades of a family apart, as the figure wears
// them: nothing, one, two or three gold stars, and for hair the headband the
// figure gets from the second grade of a family on (gold for the fourth).
#include <array>

#include "engine/components.h"

struct ItemIcon {
  engine::Image* picture = nullptr;
  engine::Image* head = nullptr;  // the bare head under a hair picture
  engine::Image* band = nullptr;  // the headband of the higher hair grades
  std::array<engine::Image*, 3> stars{};

  static constexpr int kGradesPerFamily = 4;

  // Kind 0..2 with a grade, or kind 3 with a relic index. A picture not owned
  // is drawn black, marks and all.
  void show(int kind, int index, bool owned) const;
};

#pragma once
// An opponent's portrait on a panel: the head stack of its look (head in its
// skin colour, beard, hair, headband, the calm face) fitted into a box.
#include <string>

#include "engine/game_object.h"

namespace scenes {

struct OpponentPortrait {
  engine::GameObject *head = nullptr, *beard = nullptr, *hair = nullptr, *band = nullptr;
};

// The layers inside `box`, named `stem` + layer + "[index]"; the head layer is
// named `headName` (the field the game gives it).
OpponentPortrait addOpponentPortrait(engine::GameObject& box, const std::string& headName, const std::string& stem,
                                     int index);
// Shows look row `row` with skin `skin`.
void showOpponent(OpponentPortrait& p, int row, engine::Color skin);

}  // namespace scenes

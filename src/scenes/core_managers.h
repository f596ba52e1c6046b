#pragma once
#include "engine/game.h"

namespace scenes {

// The managers of the game's core state, in the order their start steps must
// run: the item tables, then OpponentData (which builds the dumbbell,
// dumbbell-challenge, opponent and BJ tables in that order), the challenge
// controller, GameManager (level table, sized by the level cap PlayerManager
// sets when it is created), and last PlayerManager, whose first stat update
// reads all of them. Call after the save store and the text table exist.
void addCoreManagers(engine::Game& game);

}  // namespace scenes

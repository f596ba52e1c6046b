#pragma once
#include "engine/game.h"

namespace scenes {

// The bottom bar and the panels a player uses most: the panel switcher with
// its backdrop and close button, player information, stat upgrades, the
// dumbbell list, and the exit confirmation. Call after the core managers and
// the training screen (it copies the HUD's button sprites, hands the HUD its
// bottom-bar captions, and must be drawn over the training view).
void addPanels(engine::Game& game);

}  // namespace scenes

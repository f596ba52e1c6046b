#pragma once
#include "engine/game.h"

class PanelOnOffManager;

namespace scenes {

// Panel 9: one row per BJ with its grade colour, portrait, grade-prefixed
// name, gem reward, challenge button and the lock over a BJ not open yet.
void addBjPanel(engine::Game& game, PanelOnOffManager& pm);

}  // namespace scenes

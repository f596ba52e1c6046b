#pragma once
#include "engine/game.h"

class PanelOnOffManager;

namespace scenes {

// The stage, dumbbell and BJ challenges: their panels (6, 9), the fight and the results.
void addChallenge(engine::Game& game, PanelOnOffManager& pm);

}  // namespace scenes

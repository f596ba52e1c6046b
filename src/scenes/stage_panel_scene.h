#pragma once
#include "engine/game.h"

class ChallengeManager;
class PanelOnOffManager;

namespace scenes {

// Panel 6: the six stage tabs and the ten opponent slots of the shown stage,
// each with its portrait, name, rewards and the lock over an opponent not reached.
void addStagePanel(engine::Game& game, PanelOnOffManager& pm, ChallengeManager& cm);

}  // namespace scenes

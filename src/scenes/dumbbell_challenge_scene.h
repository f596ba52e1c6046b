#pragma once
#include "engine/game.h"

class ChallengeManager;

namespace scenes {

// The dumbbell challenge's displays: the time bar with its seconds and the
// lift counter under the HUD, and the dumbbell on the stage's lit display.
void addDumbbellChallengeDisplays(engine::Game& game, ChallengeManager& cm);

}  // namespace scenes

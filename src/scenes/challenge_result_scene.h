#pragma once
#include "engine/game.h"

class ChallengeManager;

namespace scenes {

// The result panel over the fight: the ready and round banners, the match
// result with its reward line, and the reward, tripled-reward and OK buttons.
void addChallengeResultPanel(engine::Game& game, ChallengeManager& cm);

}  // namespace scenes

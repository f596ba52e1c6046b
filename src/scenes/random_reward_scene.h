#pragma once
#include "engine/game.h"

class RandomRewardManager;

namespace scenes {

// The floating reward icon over the gym (it bobs gently while it waits) and
// the offer panel with its take and five-fold video buttons.
RandomRewardManager& addRandomReward(engine::Game& game);

}  // namespace scenes

#pragma once
#include "engine/game.h"

class DailyRewardManager;

namespace scenes {

// The daily reward: UTimeFun, DailyRewardManager and its panel of ten days
// (a modal over the whole screen, so nothing under it opens meanwhile), and
// the HUD's daily reward button bound to it.
DailyRewardManager& addDailyReward(engine::Game& game);

}  // namespace scenes

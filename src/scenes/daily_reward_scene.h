#pragma once
#include <functional>
#include <string>

#include "engine/game.h"

class DailyRewardManager;

namespace scenes {

// The daily reward: UTimeFun, DailyRewardManager and its panel of ten days
// (a modal over the whole screen, so nothing under it opens meanwhile), and
// the HUD's daily reward button bound to it.
DailyRewardManager& addDailyReward(engine::Game& game);

// A modal for the reward panels that are not panels of the switcher: a dim
// cover over the whole canvas that takes every tap, with the panel's frame
// inside it at `frame` and a close button at the frame's top right.
engine::GameObject& rewardModal(engine::Game& game, const std::string& name, engine::Rect frame,
                                std::function<void()> onClose);

}  // namespace scenes

#pragma once
#include "engine/game.h"

class PanelOnOffManager;

namespace scenes {

// The rewarded-video bridge, the ad buffs and their panel (7).
void addAds(engine::Game& game, PanelOnOffManager& pm);

}  // namespace scenes

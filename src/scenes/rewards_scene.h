#pragma once
#include "engine/game.h"

class PanelOnOffManager;

namespace scenes {

// Daily reward, achievements (panel 8), the floating random reward and the alert dots.
void addRewards(engine::Game& game, PanelOnOffManager& pm);

}  // namespace scenes

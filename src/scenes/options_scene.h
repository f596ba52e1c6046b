#pragma once
#include "engine/game.h"

class PanelOnOffManager;

namespace scenes {

// The options panel and the gem shop (panel 5).
void addOptionsAndShop(engine::Game& game, PanelOnOffManager& pm);

}  // namespace scenes

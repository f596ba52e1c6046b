#pragma once
#include "engine/game.h"

class PanelOnOffManager;

namespace scenes {

// The item and relic panels (3) and the gacha panel (4) with their managers.
void addItems(engine::Game& game, PanelOnOffManager& pm);

}  // namespace scenes

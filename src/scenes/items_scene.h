#pragma once
#include <string>

#include "engine/game.h"
#include "items/item_icon.h"

class PanelOnOffManager;

namespace scenes {

// The item and relic panels (3) and the gacha panel (4) with their managers.
void addItems(engine::Game& game, PanelOnOffManager& pm);

// The picture of an item in `box`: the bare head, the picture and the
// headband share one frame, the grade stars sit at the top right.
ItemIcon addItemIcon(engine::GameObject& box, const std::string& name);

}  // namespace scenes

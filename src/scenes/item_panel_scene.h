#pragma once
#include "engine/game.h"

class ItemManager;
class PanelOnOffManager;

namespace scenes {

// Panel 3: the hair, costume, shoes and relic tabs, the 28 grades in a
// scroll view with their equip and combine buttons, the ten relics with their
// refine buttons, and the combine-all button. The item manager exists already.
void addItemPanel(engine::Game& game, PanelOnOffManager& pm);

}  // namespace scenes

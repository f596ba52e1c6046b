#pragma once
#include "engine/game.h"

class PanelOnOffManager;
class ShopManager;

namespace scenes {

// The gem shop (panel 5) and the HUD's shop button.
ShopManager& addShopPanel(engine::Game& game, PanelOnOffManager& pm);

}  // namespace scenes

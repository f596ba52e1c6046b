#pragma once
#include "engine/game.h"

class MyInfoManager;
class PanelOnOffManager;

namespace scenes {

// Panel 0: the player's stats, the equipped hair and costume in their grade
// colours, and the ten relics. Gives the item manager its pictures by grade
// and by relic when no screen has set them yet.
MyInfoManager& addMyInfoPanel(engine::Game& game, PanelOnOffManager& pm);

}  // namespace scenes

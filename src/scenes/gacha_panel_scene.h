#pragma once
#include "engine/game.h"

class GachaManager;
class PanelOnOffManager;

namespace scenes {

// Panel 4: four columns (hair, costume, shoes, relics) with their video, 1,
// 11 and 55 draw buttons; the result panels of 1, 11 and 55 slots with their
// reveal, bursts, repeat, auto and OK buttons; the gacha-level bar and the
// probability panel. Adds GachaManager.
GachaManager& addGachaPanel(engine::Game& game, PanelOnOffManager& pm);

}  // namespace scenes

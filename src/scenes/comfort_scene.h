#pragma once
#include "engine/game.h"

class PanelOnOffManager;

namespace scenes {

// The options panel's second page (number notation, calmer screens, battery
// saver, keyboard help, save export and import) and the statistics page.
void addComforts(engine::Game& game, PanelOnOffManager& pm);

}  // namespace scenes

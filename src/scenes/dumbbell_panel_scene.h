#pragma once
#include "engine/game.h"

class DumbbellPanel;
class PanelOnOffManager;

namespace scenes {

// Panel 2: the 60 dumbbells in a scroll view, each row with its icon, weight,
// gold and experience figures, equip button and lock overlay.
DumbbellPanel& addDumbbellPanel(engine::Game& game, PanelOnOffManager& pm);

// Adds to `icon` (a widget of any size; 2.8 : 1 fits best) the picture of
// dumbbell `index`: a bar with plates whose size, count and colour grow with
// the index. Call once per icon, at scene build.
void buildDumbbellIcon(engine::GameObject& icon, int index);

}  // namespace scenes

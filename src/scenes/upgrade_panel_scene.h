#pragma once
#include "engine/game.h"

class PanelOnOffManager;
class UpgradeManager;

namespace scenes {

// Panel 1: seven upgrade rows (title with level, description, preview, a
// price button that repeats while held) and the lock covers of the two
// super-critical rows. Registers the panel's text reload in the main redraw.
UpgradeManager& addUpgradePanel(engine::Game& game, PanelOnOffManager& pm);

}  // namespace scenes

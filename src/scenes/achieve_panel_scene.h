#pragma once
#include "engine/game.h"

class AchieveManager;
class PanelOnOffManager;

namespace scenes {

// The achievements panel (panel 8): six rows, each a goal's icon, title,
// progress line and claim button; the HUD side button that opens it; and the
// canvas the claimed gems fly on, over every panel.
AchieveManager& addAchievePanel(engine::Game& game, PanelOnOffManager& pm);

}  // namespace scenes

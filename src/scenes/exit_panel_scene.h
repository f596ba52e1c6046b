#pragma once
#include "engine/game.h"

class ExitPanelManager;

namespace scenes {

// The exit confirmation over everything: a question with quit and cancel.
// It also answers the back key (first press shows it, the next quits).
ExitPanelManager& addExitPanel(engine::Game& game);

}  // namespace scenes
